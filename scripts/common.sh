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

# build PRESET [TARGET...]: builds the targets, or everything, and leaves the folder's name in $build_folder.
build() {
    local preset=$1
    shift
    build_folder=build
    [[ $preset == release ]] || build_folder=build-$preset

    install_packages
    [[ -f $build_folder/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    ninja -C "$build_folder" "$@"
}
