# Shared by the scripts beside it, which all work from the root of the checkout.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Checkouts in different folders share one compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

install_packages() {
    local package missing=() as_root=()
    for package in $(sed 's/#.*//' scripts/packages.txt); do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# On a shared machine, JOBS=N keeps the build and the tests to N at once.
if [[ -n ${JOBS:-} && ! $JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "JOBS must be a number of jobs, such as JOBS=4" >&2
    exit 2
fi

# build PRESET [TARGET...]: builds the targets, or everything, and leaves the folder's name in $build_folder.
build() {
    local preset=$1
    shift
    build_folder=build
    [[ $preset == release ]] || build_folder=build-$preset

    install_packages
    [[ -f $build_folder/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    ninja -C "$build_folder" ${JOBS:+-j "$JOBS"} "$@"
}

# claim_practice_folder FOLDER: holds the practice installation in FOLDER for as long as this script runs, or ends the
# script when another run holds it. A second run would find the port of the first one's bank taken, and its program
# would wait on the first one's locks.
claim_practice_folder() {
    local folder=$1
    exec {claim}>>"$folder/BANK/scripts-run.lock"
    if ! flock -n "$claim"; then
        cat >&2 <<END
The program is already running on the practice installation in $folder. Use its window, or end it and start again.
END
        exit 1
    fi
}

# start_practice_bank BIN FOLDER: runs the practice bank of the installation in FOLDER for as long as this script runs.
# Its first line says that it listens, or why it cannot; then the script ends, for the program would talk to whatever
# bank holds the port, or to none, and only say that the exchange failed.
start_practice_bank() {
    local bin=$1 folder=$2 started program=practicebank greeting="The practice bank listens on "
    # One bank at a time keeps the BANK folder: the one on the line that the user's settings choose.
    if grep -q '^SEANS_ID = sModem' "$folder/DATA/USERS/DEFAULT/zbr.ini" 2>/dev/null; then
        program=modembank greeting="The practice bank answers the modem line "
    fi
    # A job of this shell, not a process substitution: bash forgets those when it is interrupted, and could then
    # neither wait for the bank nor say anything but "not a child of this shell".
    # The line's folder goes as soon as both ends hold it; an interruption before (INT, TERM and HUP run the exit
    # trap as well) removes it on the way out.
    local line
    line=$(mktemp -d)
    bank=
    trap 'rm -rf '"$(printf %q "$line")"'; [[ -z ${bank:-} ]] || { kill "$bank" 2>/dev/null && wait "$bank" || true; }' EXIT
    mkfifo "$line/output"
    "$bin/$program" "$folder/BANK" >"$line/output" 2>&1 &
    bank=$!
    exec {bank_output}<"$line/output"
    rm -r "$line"
    if ! read -r started <&"$bank_output" || [[ $started != "$greeting"* ]]; then
        cat >&2 <<END
${started:-The practice bank ended at once.}
The practice bank of $folder cannot start, so the program does not either. Another program may hold the port that
$folder/BANK/bank.ini names (key Port, the same as port in section VOR of $folder/DATA/USERS/DEFAULT/zbr.ini):
stop it, or give both files a free port.
END
        exit 1
    fi
    echo "$started"
    # Whatever else it says goes on to the terminal.
    cat <&"$bank_output" &
    exec {bank_output}<&-
}
