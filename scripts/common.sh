# Shared by the scripts in this folder; source it, don't run it.
set -euo pipefail

TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Everything the build, the tests and the window need, from Debian's archive.
PACKAGES=(
    cmake g++ make pkgconf sway wtype stress-ng
    libgtest-dev libbenchmark-dev libsqlite3-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev dpkg-dev qt6-translations-l10n
    xvfb xauth x11-utils x11-xkb-utils xdotool openbox xclip xfce4-clipman wl-clipboard
    libxcb1-dev procps dbus-daemon at-spi2-core python3-pyatspi orca weston qt6-wayland
    libwayland-dev xwayland kwin-wayland iproute2 ibus ibus-libpinyin ibus-anthy
    fonts-liberation2 fonts-roboto-unhinted fonts-cherrybomb fonts-roboto-slab
)
# KWin draws title bars with a decoration plugin: Debian 12's kwin-wayland has
# one of its own (Aurorae); from Debian 13 on, it comes with Breeze's.
case $(. /etc/os-release && echo "$ID/${VERSION_CODENAME:-}") in
    debian/bookworm) ;;
    debian/*) PACKAGES+=(kwin-style-breeze) ;;
esac

# What scripts/package needs to build the source and binary packages, to check
# them as Debian does (on this machine, or in the fresh system --clean-root
# makes), and to check that they are reproducible.
PACKAGING=(dpkg-dev debhelper git devscripts)
CHECKING=(devscripts lintian desktop-file-utils appstream man-db binutils autopkgtest)
REPRODUCING=(reprotest disorderfs faketime locales-all diffoscope-minimal)

# Installs whatever of the given packages is missing, and nothing else.
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    apt_get update -q
    apt_get install -y -q --no-install-recommends "${missing[@]}"
}

# apt-get without questions, through sudo when not root. Another install on the
# machine holds dpkg's lock for a while: it waits for it rather than fail.
APT_LOCK_TIMEOUT=600
apt_get() {
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$APT_LOCK_TIMEOUT "$@"
}

# Whether dpkg's locks could be taken now: tried, and let go at once.
dpkg_lock_free() {
    command -v python3 >/dev/null || return 0
    python3 - <<'PYTHON'
import fcntl, os, sys
for name in ('/var/lib/dpkg/lock-frontend', '/var/lib/dpkg/lock'):
    try:
        fd = os.open(name, os.O_RDWR)
    except OSError:
        continue
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit(1)
    finally:
        os.close(fd)
PYTHON
}

# dpkg has no wait of its own, and autopkgtest calls it directly (for the
# package standing for a test's dependencies): this waits, as long as apt_get
# would, until no other install holds dpkg's locks. Another install may still
# start in the moment between; apt's own calls inside then wait (APT_CONFIG).
wait_for_dpkg() {
    local i
    for ((i = 0; i < APT_LOCK_TIMEOUT; i++)); do
        dpkg_lock_free && return 0
        [ $i -gt 0 ] || echo "waiting for another install to let go of dpkg's lock"
        sleep 1
    done
    echo "dpkg's lock was still held after $APT_LOCK_TIMEOUT seconds" >&2
    return 1
}

# Writes to file $1 an apt configuration with the same wait, for the apt that
# other programs run (autopkgtest): APT_CONFIG=$1 then takes the place of
# /etc/apt/apt.conf, so it includes that file where there is one.
apt_config_waiting() {
    {
        [ ! -f /etc/apt/apt.conf ] || echo '#include "/etc/apt/apt.conf";'
        echo "DPkg::Lock::Timeout \"$APT_LOCK_TIMEOUT\";"
    } >"$1"
}

# The apt sources of the Debian release $1 in the archive this machine's apt
# fetches its own release from: the same suites (the release, its updates,
# its security fixes) and components, under the other release's name.
release_sources() {
    local here
    here=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt-get indextargets --format '$(SITE) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' 'Target-Of: deb' |
        awk -v here="$here" -v to="$1" '$2 == here || index($2, here "-") == 1 {
            print "deb " $1 " " to substr($2, length(here) + 1) " " $3 }' | sort -u
}

# Configures once, then builds incrementally: build FOLDER [cmake options].
# Builds the whole project, or the CMake project in $SOURCE when that is set.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        if [ -n "${SOURCE:-}" ]; then
            cmake -S "$SOURCE" -B "$dir" "$@"
        else
            # Debian's own hardening flags, and what debian/rules adds where the
            # release's dpkg-buildflags lacks it; dpkg-buildflags maps the source
            # folder to "." in the debugging data, so it runs from there. With
            # flags given, CMake adds none of its own.
            (
                cd "$TOP"
                eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
                local flag wanted=(-fstack-clash-protection)
                case $(dpkg-architecture -qDEB_HOST_ARCH_CPU) in amd64 | i386) wanted+=(-fcf-protection) ;; esac
                for flag in "${wanted[@]}"; do
                    case " $CXXFLAGS " in *" $flag "* | *" $flag="*) ;; *) CXXFLAGS+=" $flag" ;; esac
                done
                CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS="$LDFLAGS" cmake -S "$TOP" -B "$dir" "$@"
            )
        fi
    fi
    cmake --build "$dir" --parallel "$(nproc)"
}
