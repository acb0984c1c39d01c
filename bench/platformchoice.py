#!/usr/bin/env python3
"""What the platform question costs at start-up, measured from outside.

    bench/platformchoice.py [runs] [build folder]       (defaults: 21, build)

On a headless KWin, which draws title bars (so the window goes native), the
program started as a user starts it is timed against the same program with
QT_QPA_PLATFORM=wayland, which asks nothing; on a headless Weston with its
Xwayland (the path GNOME's mutter takes too: no title bars, so X11), against
QT_QPA_PLATFORM=xcb. The two alternate, run by run, so that both see the same
machine. A start ends at the first frame: natively the first buffer the
window attaches (read from the protocol trace, WAYLAND_DEBUG=client), on X11
the window's MapNotify on the root."""
import os
import selectors
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 21
build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, 'build'))
program = os.path.join(build, 'tabwright')

work = tempfile.mkdtemp(prefix='tabwright-platform-')
os.chmod(work, 0o700)
started = []


def spawn(args, env, **kwargs):
    process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, **kwargs)
    started.append(process)
    return process


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(path, what, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if os.path.exists(path):
            return
        time.sleep(0.05)
    sys.exit(f'{what} did not start')


def base_env(**extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'XDG_SESSION_TYPE', 'WAYLAND_DEBUG')}
    env['XDG_RUNTIME_DIR'] = work
    env.update(extra)
    return env


def until_line(process, stream, wanted, seconds=20):
    """Reads the stream until a line holds `wanted`; returns the time it came."""
    chooser = selectors.DefaultSelector()
    chooser.register(stream, selectors.EVENT_READ)
    end = time.monotonic() + seconds
    buffered = b''
    while time.monotonic() < end:
        for _ in chooser.select(end - time.monotonic()):
            chunk = os.read(stream.fileno(), 65536)
            if not chunk:
                sys.exit(f'the program ended before its first frame (status {process.wait()})')
            buffered += chunk
            if wanted in buffered:
                return time.monotonic()
            buffered = buffered[-4096:]
    sys.exit('no first frame within the time')


def native_start(env):
    start = time.monotonic()
    process = spawn([program], env=dict(env, WAYLAND_DEBUG='client'), stdout=subprocess.DEVNULL,
                    stderr=subprocess.PIPE)
    shown = until_line(process, process.stderr, b'.attach(wl_buffer')
    stop(process)
    process.stderr.close()
    return (shown - start) * 1000


def x11_start(env, events):
    start = time.monotonic()
    process = spawn([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = until_line(process, events, b'MapNotify')
    stop(process)
    # The unmap and destroy of this run.
    chooser = selectors.DefaultSelector()
    chooser.register(events, selectors.EVENT_READ)
    while chooser.select(0.2):
        os.read(events.fileno(), 65536)
    return (shown - start) * 1000


def compare(title, measure, chosen_env, forced_env, forced_name):
    """Prints the medians of the two and their ratio."""
    measure(chosen_env)
    measure(forced_env)
    chosen, forced = [], []
    for _ in range(runs):
        chosen.append(measure(chosen_env))
        forced.append(measure(forced_env))
    a, b = statistics.median(chosen), statistics.median(forced)
    print(f'{title}, median of {runs} alternating starts to the first frame:')
    print(f'  platform chosen by tabwright   {a:8.1f} ms')
    print(f'  {forced_name:<30} {b:8.1f} ms')
    print(f'  ratio                          {a / b:8.2f}', flush=True)


try:
    # KWin as the tests start it: from a copy, which carries no file capability.
    kwin = os.path.join(work, 'kwin_wayland')
    shutil.copy(shutil.which('kwin_wayland'), kwin)
    spawn([kwin, '--virtual', '--no-lockscreen', '--socket', 'bench-kwin', '--width', '1024', '--height', '640'],
          env=base_env(KWIN_COMPOSE='Q'), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(os.path.join(work, 'bench-kwin'), 'KWin')
    kwin_env = base_env(WAYLAND_DISPLAY='bench-kwin')
    compare('KWin, headless, no X server', native_start, kwin_env,
            dict(kwin_env, QT_QPA_PLATFORM='wayland'), 'QT_QPA_PLATFORM=wayland')
    # As the smoke test has it, and a Plasma session too: an X server beside the compositor.
    read_end, write_end = os.pipe()
    spawn(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1024x640x24', '-nolisten', 'tcp'],
          env=base_env(), pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    kwin_env = base_env(WAYLAND_DISPLAY='bench-kwin', DISPLAY=':' + number)
    compare('KWin, headless, with an X server', native_start, kwin_env,
            dict(kwin_env, QT_QPA_PLATFORM='wayland'), 'QT_QPA_PLATFORM=wayland')

    log = open(os.path.join(work, 'weston.log'), 'w')
    spawn(['weston', '--backend=headless-backend.so', '--socket=bench-weston', '--idle-time=0', '--no-config',
           '--xwayland'], env=base_env(), stdout=log, stderr=log)
    display = None
    end = time.monotonic() + 30
    while display is None and time.monotonic() < end:
        for line in open(os.path.join(work, 'weston.log')):
            if 'xserver listening on display' in line:
                display = line.split('display')[-1].strip()
        time.sleep(0.05)
    if display is None:
        sys.exit('weston started no Xwayland')
    weston_env = base_env(WAYLAND_DISPLAY='bench-weston', DISPLAY=display)
    xev = spawn(['stdbuf', '-oL', 'xev', '-root', '-event', 'substructure'], env=weston_env,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    compare('Weston with Xwayland', lambda env: x11_start(env, xev.stdout), weston_env,
                           dict(weston_env, QT_QPA_PLATFORM='xcb'), 'QT_QPA_PLATFORM=xcb')
finally:
    for process in reversed(started):
        stop(process)
    shutil.rmtree(work, ignore_errors=True)
