#!/usr/bin/env bash
# Fails when a source file includes from a folder its layer may not use, or when a folder of the
# standard-library engine includes a Qt header. The table below is the one statement of which
# layer may use which: the README and CONTRIBUTING.md point here instead of copying it.
#
# Usage: scripts/check-layers.sh [ROOT]   (default: the repository)
#        scripts/check-layers.sh --table  (prints the table: each folder and what it may use)
set -euo pipefail

# folder: the project folders its files may include from (its own folder is always allowed).
# Qt marks the folders that may include Qt headers.
declare -A uses=(
    [fileio]=""
    [archive]=""
    [model]="archive"
    [storage]="model archive fileio"
    [statement]="model archive fileio"
    [import]="model archive fileio"
    [export]="statement model archive fileio"
    [update]=""
    [compare]="statement storage model archive fileio"
    [analysis]="compare statement storage model archive fileio"
    [view]="analysis compare statement storage model archive Qt fileio"
    [app]="view update analysis compare export import statement storage model archive Qt fileio"
    [cli]="update analysis compare export import statement storage model archive fileio"
    [tools]="storage model archive fileio"
    [fuzz]="import storage model archive fileio"
)

if [ "${1:-}" = "--table" ]; then
    for folder in "${!uses[@]}"; do
        printf '%-10s %s\n' "$folder" "${uses[$folder]:-(nothing)}"
    done | sort
    exit 0
fi
root=${1:-"$(dirname "$0")/.."}
cd "$root"

failures=0
for folder in "${!uses[@]}"; do
    [ -d "$folder" ] || continue
    allowed=" $folder ${uses[$folder]} "
    while IFS=: read -r file line_no line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"/]+)/ ]]; then
            target=${BASH_REMATCH[1]}
            # Only project folders are layers; a sub-path inside the own folder is fine.
            if [ -n "${uses[$target]+set}" ] && [[ $allowed != *" $target "* ]]; then
                echo "$file:$line_no: $folder may not include from $target/"
                failures=$((failures + 1))
            fi
        elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z0-9_]*)[/\>] ]]; then
            if [[ $allowed != *" Qt "* ]]; then
                echo "$file:$line_no: $folder is standard library only (includes <${BASH_REMATCH[1]}>)"
                failures=$((failures + 1))
            fi
        fi
    done < <(grep -rnH --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' \
        "$folder" || true)
done

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) break the layers" >&2
    exit 1
fi
echo "Layers: every include points down."
