# Sourced by scripts/windows, scripts/build-qt-mingw and .ci/run: finds the Qt 6 for
# MinGW-w64 that the Windows program is built with, without building it.
#   qt_mingw_find    prints its folder, or fails when there is none ready: the
#                    shared build in ../shared/qt6-mingw64 (with print
#                    support), unpacked into the cache and unpacked again
#                    whenever the archive changes; else the build that
#                    scripts/build-qt-mingw makes in the cache from the same
#                    recipe; else an unpack kept from an archive now gone.
#   qt_mingw_prints  whether the Qt in folder $1 can print.
#   qt_mingw_stamp   what names the Qt in folder $1 and its content: a build
#                    made against another stamp starts afresh.
tavrin_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrin
qt_mingw_version=6.4.2
qt_mingw_dir=$tavrin_cache/qt6-mingw64-print-$qt_mingw_version
qt_mingw_unpacked_dir=$tavrin_cache/qt6-mingw64-$qt_mingw_version
qt_mingw_shared=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/qt6-mingw64/qt6-mingw64-$qt_mingw_version.tar.xz

_qt_mingw_ready() { [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ]; }

# The archive as it is now: a new one has another size or time.
_qt_mingw_archive_stamp() { stat -L -c '%s %Y' "$qt_mingw_shared"; }

qt_mingw_find() {
    if [ -f "$qt_mingw_shared" ]; then
        local stamp
        stamp=$(_qt_mingw_archive_stamp)
        if ! _qt_mingw_ready "$qt_mingw_unpacked_dir" ||
            [ "$(cat "$qt_mingw_unpacked_dir/.tavrin-archive" 2>/dev/null)" != "$stamp" ]; then
            _qt_mingw_unpack "$stamp" >&2 || return 1
        fi
        echo "$qt_mingw_unpacked_dir"
        return 0
    fi
    local dir
    for dir in "$qt_mingw_dir" "$qt_mingw_unpacked_dir"; do
        if _qt_mingw_ready "$dir"; then
            echo "$dir"
            return 0
        fi
    done
    return 1
}

# Unpacks the shared archive beside the cached folder and puts it in that
# folder's place, one unpack at a time (builds of other work trees share the
# cache); the stamp goes in last, so that a broken unpack is done again.
_qt_mingw_unpack() {
    local stamp=$1 unpack
    mkdir -p "$tavrin_cache"
    (
        flock 9
        # Another unpacked the same archive meanwhile.
        if _qt_mingw_ready "$qt_mingw_unpacked_dir" &&
            [ "$(cat "$qt_mingw_unpacked_dir/.tavrin-archive" 2>/dev/null)" = "$stamp" ]; then
            exit 0
        fi
        echo "qt-mingw: unpacking $qt_mingw_shared into $qt_mingw_unpacked_dir"
        # (each step checked: a caller's `||` turns `set -e` off in here)
        unpack=$(mktemp -d "$tavrin_cache/unpack.XXXXXX") || exit 1
        tar -C "$unpack" -xJf "$qt_mingw_shared" || { rm -rf "$unpack"; exit 1; }
        echo "$stamp" > "$unpack/qt6-mingw64/.tavrin-archive" || exit 1
        rm -rf "$qt_mingw_unpacked_dir.old"
        if [ -e "$qt_mingw_unpacked_dir" ]; then mv "$qt_mingw_unpacked_dir" "$qt_mingw_unpacked_dir.old" || exit 1; fi
        mv "$unpack/qt6-mingw64" "$qt_mingw_unpacked_dir" || exit 1
        rm -rf "$unpack" "$qt_mingw_unpacked_dir.old"
    ) 9> "$tavrin_cache/qt6-mingw64.lock"
}

qt_mingw_prints() {
    [ -f "$1/lib/cmake/Qt6PrintSupport/Qt6PrintSupportConfig.cmake" ] && [ -f "$1/bin/Qt6PrintSupport.dll" ]
}

qt_mingw_stamp() { echo "$1 $(cat "$1/.tavrin-archive" 2>/dev/null || echo built)"; }
