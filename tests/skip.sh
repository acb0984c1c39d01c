# Sourced by the test scripts. A test whose tools are missing is skipped (77),
# except under CI, where the project's own scripts install them, so a missing
# one means an install step is missing: that fails.
skip() {
    echo "$*: skipped"
    if [ "${CI:-}" = true ]; then
        echo "CI installs what this test needs, so a missing tool is a failure"
        exit 1
    fi
    exit 77
}
