# Sourced by scripts/windows and .ci/run: finds the Qt 6 for MinGW-w64 that
# the Windows program is built with, without building it.
#   qt_mingw_find  prints its folder (unpacking the shared copy into the cache
#                  once), or fails when there is none ready.
tavrin_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrin
qt_mingw_version=6.4.2
qt_mingw_dir=$tavrin_cache/qt6-mingw64-$qt_mingw_version
qt_mingw_shared=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/qt6-mingw64/qt6-mingw64-$qt_mingw_version.tar.xz

qt_mingw_find() {
    if [ -f "$qt_mingw_dir/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        echo "$qt_mingw_dir"
        return 0
    fi
    if [ -f "$qt_mingw_shared" ]; then
        local unpack
        mkdir -p "$tavrin_cache"
        unpack=$(mktemp -d "$tavrin_cache/unpack.XXXXXX")
        tar -C "$unpack" -xJf "$qt_mingw_shared" >&2
        rm -rf "$qt_mingw_dir"
        mv "$unpack/qt6-mingw64" "$qt_mingw_dir"
        rmdir "$unpack"
        echo "$qt_mingw_dir"
        return 0
    fi
    return 1
}
