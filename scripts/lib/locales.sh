# Sourced by scripts/setup and scripts/test: the locales that the tests (a
# Japanese system's texts) and Wine (the user's language) need. They are
# listed in /etc/locale.gen, so that the `locales` package makes them again
# whenever it regenerates the archive, as an upgrade of it does: a locale made
# by localedef alone is lost then.
tavrin_locales=(ja_JP.UTF-8 en_US.UTF-8)

# The locales of the list that this system has not (none: empty).
locales_missing() {
    local l have
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
    for l in "${tavrin_locales[@]}"; do
        grep -qx "$(echo "${l%%.*}.utf8" | tr '[:upper:]' '[:lower:]')" <<<"$have" || echo "$l"
    done
}

# Lists each in /etc/locale.gen (a commented line is taken in) and makes
# those missing.
locales_ensure() {
    local l sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    for l in "${tavrin_locales[@]}"; do
        # (at the line's start: the package's scripts take no other line)
        if ! grep -qE "^${l//./\\.}[[:space:]]+UTF-8" /etc/locale.gen 2>/dev/null; then
            if grep -qE "^#[[:space:]]*${l//./\\.}[[:space:]]+UTF-8" /etc/locale.gen 2>/dev/null; then
                "${sudo[@]}" sed -i -E "s/^#[[:space:]]*(${l//./\\.}[[:space:]]+UTF-8)/\\1/" /etc/locale.gen
            else
                echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
            fi
        fi
    done
    if [ -n "$(locales_missing)" ]; then
        echo "locales: making $(locales_missing | tr '\n' ' ')"
        # Only those missing: the archive is not taken away under a running program.
        "${sudo[@]}" locale-gen --keep-existing >/dev/null
    fi
    if [ -n "$(locales_missing)" ]; then
        echo "locales: $(locales_missing | tr '\n' ' ')could not be made" >&2
        return 1
    fi
}
