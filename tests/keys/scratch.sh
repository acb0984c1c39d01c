# Sourced by the key tests' session scripts: a private folder for one run
# ($dir) and the processes started beside the test (pids+=($!)), all
# stopped and removed as the script exits.
dir=$(mktemp -d)
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap stop EXIT
