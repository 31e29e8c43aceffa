#!/bin/sh
# Checks the settings file type as a desktop sees it: the shared MIME info
# files under SHARE_DIR/mime/packages are compiled with update-mime-database
# (beside the system's own types, where they are installed) into a folder of
# their own, and gio, as a file manager does, must tell a settings file by its
# name and, named otherwise, by its format tag, and must still tell other JSON
# apart. The launcher under SHARE_DIR/applications, indexed as the system
# indexes it on installation, must then be the application that opens the
# type (with the program found in BIN_DIR, as its TryExec asks).
# Usage: check_mime.sh SHARE_DIR BIN_DIR
set -eu
share=$(cd "$1" && pwd)
bin=$(cd "$2" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tallymere-mime.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/mime/packages" "$work/home"
[ -f "$share/mime/packages/org.brackenfold.Tallymere.xml" ] || fail "no $share/mime/packages/org.brackenfold.Tallymere.xml"
cp "$share"/mime/packages/*.xml "$work/share/mime/packages/"
if [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
    cp /usr/share/mime/packages/freedesktop.org.xml "$work/share/mime/packages/"
fi
XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/share" update-mime-database "$work/share/mime" >"$work/update.log" 2>&1 || {
    cat "$work/update.log" >&2
    fail "update-mime-database refused the files"
}
# It warns (and goes on) about what it does not understand.
if grep -q . "$work/update.log"; then
    cat "$work/update.log" >&2
    fail "update-mime-database warned about the files"
fi
grep -q '^application/x-tallymere-settings:\*\.tlysettings$' "$work/share/mime/globs" ||
    fail "the compiled globs have no *.tlysettings"

# As the program writes it.
cat >"$work/course.tlysettings" <<'JSON'
{
    "__format__": "tallymere_settings_v1",
    "global": {
        "Settings.IGNORE_CASE": true
    }
}
JSON
cp "$work/course.tlysettings" "$work/course-without-extension"
printf '{"name": "not a settings file"}\n' >"$work/other.json"

kind() {
    XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/share" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for file in course.tlysettings course-without-extension; do
    found=$(kind "$work/$file")
    [ "$found" = application/x-tallymere-settings ] || fail "$file is taken for '$found'"
done
found=$(kind "$work/other.json")
[ "$found" = application/json ] || fail "other JSON is taken for '$found'"

mkdir "$work/share/applications"
cp "$share/applications/org.brackenfold.Tallymere.desktop" "$work/share/applications/"
update-desktop-database "$work/share/applications"
opener=$(PATH="$bin:$PATH" XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_DATA_DIRS="$work/share" \
    gio mime application/x-tallymere-settings | sed -n 's/^Default application for .*: //p')
[ "$opener" = org.brackenfold.Tallymere.desktop ] || fail "settings files open with '$opener'"
echo "a settings file is application/x-tallymere-settings by its name and by its format tag, opened by Tallymere"
