# Sourced by the scripts that build: a compiler cache for every build folder.
# Builds with the same flags (a second clone, a folder made afresh, the next
# run) take their objects from it instead of compiling them again. The cache
# lies outside the work tree, in ~/.cache/ccache unless CCACHE_DIR says
# otherwise; paths below the work tree are taken relative to it, so that
# clones and worktrees share what they compile.
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
    # The compiler's working folder is not part of an object's key: a clone
    # elsewhere finds the objects of this one (their debug information names
    # the folder they were first compiled in).
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
    # Read by CMake when it configures a build folder for the first time.
    export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
    export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi
jobs=$(nproc 2>/dev/null || echo 2)
