# Sourced by scripts/windows and .ci/run: finds the Qt 6 for MinGW-w64 that
# the Windows program is built with, without building it.
#   qt_mingw_find  prints its folder, or fails when there is none ready: the
#                  build with print support that scripts/build-qt-mingw makes
#                  in the cache, else the shared copy (made without print
#                  support, so that File > Print is disabled), unpacked into
#                  the cache once.
tavrin_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrin
qt_mingw_version=6.4.2
qt_mingw_dir=$tavrin_cache/qt6-mingw64-print-$qt_mingw_version
qt_mingw_plain_dir=$tavrin_cache/qt6-mingw64-$qt_mingw_version
qt_mingw_shared=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/qt6-mingw64/qt6-mingw64-$qt_mingw_version.tar.xz

qt_mingw_find() {
    local dir
    for dir in "$qt_mingw_dir" "$qt_mingw_plain_dir"; do
        if [ -f "$dir/lib/cmake/Qt6/Qt6Config.cmake" ]; then
            echo "$dir"
            return 0
        fi
    done
    if [ -f "$qt_mingw_shared" ]; then
        local unpack
        mkdir -p "$tavrin_cache"
        unpack=$(mktemp -d "$tavrin_cache/unpack.XXXXXX")
        tar -C "$unpack" -xJf "$qt_mingw_shared" >&2
        rm -rf "$qt_mingw_plain_dir"
        mv "$unpack/qt6-mingw64" "$qt_mingw_plain_dir"
        rmdir "$unpack"
        echo "$qt_mingw_plain_dir"
        return 0
    fi
    return 1
}

# Whether the Qt in folder $1 can print.
qt_mingw_prints() { [ -f "$1/lib/cmake/Qt6PrintSupport/Qt6PrintSupportConfig.cmake" ]; }
