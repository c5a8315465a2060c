#!/usr/bin/env bash
# Checks that ELF programs carry Debian's hardening, from what readelf shows of them (stripped
# packaged ones too): a position-independent executable, full RELRO (a read-only GOT, bound at
# start-up), the stack protector, and _FORTIFY_SOURCE's checked calls.
#   check-hardening.sh [--no-fortify] PROGRAM...
# --no-fortify leaves out the last check, for builds that leave _FORTIFY_SOURCE out (sanitizers).
# Prints one line per program and fails if any lacks one of them.
set -euo pipefail

fortify=yes
if [ "${1:-}" = --no-fortify ]; then
    fortify=no
    shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--no-fortify] PROGRAM..." >&2; exit 2; }

# The libc calls _FORTIFY_SOURCE turns into __NAME_chk when it cannot prove them safe while
# compiling. A call the compiler proves safe stays as it is, so a program may hold these next
# to checked ones; one that holds only these was compiled without _FORTIFY_SOURCE.
fortifiable='memcpy|memmove|mempcpy|memset|stpcpy|stpncpy|strcat|strcpy|strncat|strncpy|'
fortifiable+='sprintf|snprintf|vsprintf|vsnprintf|printf|fprintf|vprintf|vfprintf|dprintf|'
fortifiable+='vdprintf|asprintf|vasprintf|syslog|vsyslog|fgets|fgets_unlocked|fread|'
fortifiable+='fread_unlocked|gets|read|pread|pread64|recv|recvfrom|readlink|readlinkat|getcwd|'
fortifiable+='getwd|realpath|confstr|getgroups|ttyname_r|getlogin_r|gethostname|'
fortifiable+='getdomainname|wctomb|mbstowcs|wcstombs|mbsrtowcs|wcsrtombs|wcscpy|wcsncpy|'
fortifiable+='wmemcpy|wmemmove|wmemset|poll|ppoll|longjmp|siglongjmp|explicit_bzero|'
fortifiable+='obstack_printf|obstack_vprintf'

status=0
for program in "$@"; do
    if ! header=$(LC_ALL=C readelf -W -h "$program" 2>&1); then
        echo "FAIL $program: not an ELF file" >&2
        status=1
        continue
    fi
    dynamic=$(LC_ALL=C readelf -W -d "$program")
    segments=$(LC_ALL=C readelf -W -l "$program")
    # Imported functions only, without their version: "__memcpy_chk", "memcpy".
    imports=$(LC_ALL=C readelf -W --dyn-syms "$program" |
        awk '$7 == "UND" && $4 == "FUNC" { sub(/@.*/, "", $8); print $8 }' | sort -u)

    missing=()
    grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" ||
        missing+=("PIE")
    grep -q 'GNU_RELRO' <<<"$segments" || missing+=("RELRO")
    grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || missing+=("BIND_NOW")
    grep -qx '__stack_chk_fail' <<<"$imports" || missing+=("stack protector")
    fortify_note=""
    if [ "$fortify" = yes ]; then
        checked=$(grep -Ec '^__.*_chk$' <<<"$imports" || true)
        plain=$(grep -Ec "^($fortifiable)\$" <<<"$imports" || true)
        if [ "$checked" -gt 0 ]; then
            fortify_note=", fortify: $checked checked calls ($plain proved safe or unchecked)"
        elif [ "$plain" -gt 0 ]; then
            missing+=("fortify (only unchecked calls: $(grep -Ex "$fortifiable" <<<"$imports" |
                paste -sd ' '))")
        else
            # Nothing to check either way: said, not counted as a pass of the check.
            fortify_note=", fortify: no fortifiable call at all"
        fi
    fi

    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAIL $program: no $(printf '%s, ' "${missing[@]}" | sed 's/, $//')" >&2
        status=1
    else
        echo "ok $program: PIE, RELRO, BIND_NOW, stack protector$fortify_note"
    fi
done
exit "$status"
