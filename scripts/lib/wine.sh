# Sourced by the scripts that run Windows programs: a Wine prefix of the
# project's own (outside the work tree, made once), no debug chatter, no
# display needed, and one Wine server kept up for the whole run.
tavrin_cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavrin
export WINEPREFIX=${TAVRIN_WINEPREFIX:-$tavrin_cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}  # no Mono or Gecko prompts

wine_start() {
    mkdir -p "$WINEPREFIX"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine: making the prefix $WINEPREFIX (once)"
        DISPLAY= wine wineboot -i >/dev/null 2>&1
        wineserver -w  # the registry is on disk once the server has ended
    fi
    wineserver -p 2>/dev/null || true  # one server for the run (2: one is already up)
    DISPLAY= wine cmd /c exit >/dev/null 2>&1 || true  # the first start is the slow one
    trap 'wineserver -k 2>/dev/null || true' EXIT
}
