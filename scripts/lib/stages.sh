# Sourced by scripts/test, scripts/windows and .ci/run: each stage's wall time
# and the machine's load average at its end, kept in the file named by
# TAVRIN_STAGE_TIMES (when set) and printed by stage_report. The load counts:
# on a machine shared with other builds a stage takes longer for reasons of
# its own.

# Ends the stage under way (if any) and starts stage $1, saying so.
stage() {
    stage_end
    _stage_name=$1
    _stage_start=$(date +%s)
    echo "== $1"
}

# From an EXIT trap after a failure, the stage is marked as failed.
stage_end() {
    local status=$?
    [ -n "${_stage_name:-}" ] || return 0
    local seconds=$(($(date +%s) - _stage_start)) name=$_stage_name
    [ "$status" -eq 0 ] || name="$name (FAILED)"
    if [ -n "${TAVRIN_STAGE_TIMES:-}" ]; then
        printf '%s\t%s\t%s\n' "$seconds" "$(cut -d' ' -f1 /proc/loadavg)" "$name" >> "$TAVRIN_STAGE_TIMES"
    fi
    _stage_name=
}

# The stages in file $1 with their times, and the total since $2 (seconds
# since the epoch).
stage_report() {
    local file=$1 start=$2 seconds load name
    echo "== stage times (load average: $(cut -d' ' -f1-3 /proc/loadavg) now)"
    printf '%6s  %5s  %s\n' seconds load stage
    while IFS=$'\t' read -r seconds load name; do
        printf '%6d  %5s  %s\n' "$seconds" "$load" "$name"
    done < "$file"
    printf '%6d         total\n' "$(($(date +%s) - start))"
}
