# Sourced by the formatting scripts: prints every C++ source of ours, one per line.
flowmere_sources() {
    local dirs
    dirs=$(ls -d app archive bench cli compare export fileio fuzz import model statement storage tests \
        tools update view 2>/dev/null || true)
    # shellcheck disable=SC2086
    find $dirs -name '*.cpp' -o -name '*.h'
}
