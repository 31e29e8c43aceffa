#!/bin/sh
# Builds the Debian package from a configured and built tree, unpacks it into a
# temporary root and runs the packaged programs from there: tallymere-cli
# profiles a text and the window starts offscreen with a settings file and the
# same text, imports the one, profiles the other and quits. The settings
# file's type, as the package installs it, is found by a desktop's means. Where the system allows it (root, mount namespaces) the source and
# build trees are hidden behind empty folders while the programs run, so a
# path that leads back into them fails; in any case the resource folder the
# packaged programs report must lie inside the unpacked root.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR TEXT_FILE
set -eu
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
text=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/tallymere-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# gzip is much quicker than the default xz and changes nothing inside.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
}
deb=$(ls "$work"/out/tallymere_*.deb)
[ -f "$deb" ] || fail "no package in $work/out"

# The dependencies come from dpkg-shlibdeps (Qt's libraries) beside the plugins
# named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6core6 "libpoppler[0-9]" qt6-qpa-plugins libqt6sql6-sqlite; do
    echo "$depends" | grep -q "$needed" || fail "Depends has no $needed: $depends"
done
# The lexical database of the simpler words is recommended, not required.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "$recommends" | grep -q "wordnet-base" || fail "Recommends has no wordnet-base: $recommends"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tallymere usr/bin/tallymere-cli usr/bin/tallymere-xlsx usr/bin/tallymere-server \
    usr/share/tallymere/app_resources/lists/ref_lists/gsl_and_awl_1.0.0/1_gsl_1st_1000.txt \
    usr/share/applications/org.brackenfold.Tallymere.desktop \
    usr/share/metainfo/org.brackenfold.Tallymere.metainfo.xml \
    usr/share/mime/packages/org.brackenfold.Tallymere.xml \
    usr/share/icons/hicolor/16x16/apps/org.brackenfold.Tallymere.png \
    usr/share/icons/hicolor/512x512/apps/org.brackenfold.Tallymere.png \
    usr/share/icons/hicolor/16x16/mimetypes/application-x-tallymere-settings.png \
    usr/share/icons/hicolor/512x512/mimetypes/application-x-tallymere-settings.png \
    usr/share/man/man1/tallymere.1.gz usr/share/man/man1/tallymere-cli.1.gz \
    usr/share/man/man1/tallymere-server.1.gz usr/lib/systemd/system/tallymere-server.service \
    usr/share/doc/tallymere/copyright; do
    [ -e "$root/$f" ] || fail "the package holds no $f"
done
# No file of the package keeps a run-time search path into the build tree.
for program in tallymere tallymere-cli tallymere-xlsx tallymere-server; do
    if readelf -d "$root/usr/bin/$program" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
        fail "$program searches libraries in the build tree"
    fi
done

# The launcher and the metadata offer the program for settings files, and the
# desktop tells a settings file by its name and by its content.
grep -q '^MimeType=.*application/x-tallymere-settings;' "$root/usr/share/applications/org.brackenfold.Tallymere.desktop" ||
    fail "the desktop entry does not list the settings file type"
desktop-file-validate "$root/usr/share/applications/org.brackenfold.Tallymere.desktop" ||
    fail "the packaged desktop entry is not valid"
grep -q '<mediatype>application/x-tallymere-settings</mediatype>' \
    "$root/usr/share/metainfo/org.brackenfold.Tallymere.metainfo.xml" ||
    fail "the metadata does not name the settings file type"
sh "$source/desktop/check_mime.sh" "$root/usr/share" "$root/usr/bin" || fail "the packaged settings file type is not found"

cp "$text" "$work/text.txt"
mkdir "$work/home"
# A course's set-up: one level list of its own, which the window must load in
# place of the defaults before it profiles the text given after the file.
printf 'sat\tsits\ncat\tcats\n' >"$work/course_list.txt"
cat >"$work/course.tlysettings" <<SETTINGS
{
    "__format__": "tallymere_settings_v1",
    "global": {
        "Settings.LEVEL_LISTS": ["$work/course_list.txt"],
        "Settings.TOKEN_DEFINITION": "[a-z]+"
    }
}
SETTINGS
cat >"$work/run.sh" <<RUN
set -eu
cd "$work"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
folder=\$("$root/usr/bin/tallymere-cli" --resource-folder)
[ "\$folder" = "$root/usr/share/tallymere/app_resources" ] || { echo "resource folder \$folder" >&2; exit 1; }
"$root/usr/bin/tallymere-cli" profile --out "$work/profile" "$work/text.txt"
for f in tagged.html coverage.tsv words.tsv; do
    [ -s "$work/profile/\$f" ] || { echo "profile wrote no \$f" >&2; exit 1; }
done
TALLYMERE_QUIT_AFTER_MS=3000 timeout 120 "$root/usr/bin/tallymere" course.tlysettings "$work/text.txt"
RUN

hidden=no
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    hidden=yes
    unshare --mount sh -c "mount -t tmpfs none '$source' && mount -t tmpfs none '$build' 2>/dev/null; \
        [ -z \"\$(ls -A '$source')\" ] && sh '$work/run.sh'" || fail "the packaged programs failed with the trees hidden"
else
    sh "$work/run.sh" || fail "the packaged programs failed"
fi
grep -q "sat\|the" "$work/profile/words.tsv" || fail "words.tsv lists no word of the text"
# The window built its store in the per-user folder and profiled the text.
store=$(find "$work/home/data" -name database.db | head -n 1)
[ -n "$store" ] || fail "the packaged window made no store"
profiled=$(sqlite3 "$store" "SELECT count(*) FROM profile")
[ "$profiled" -gt 0 ] || fail "the packaged window did not profile the text given on its command line"
lists=$(sqlite3 "$store" "SELECT group_concat(DISTINCT list_path) FROM level_lists WHERE list_path <> ''")
[ "$lists" = "$work/course_list.txt" ] ||
    fail "the packaged window did not import the settings file given on its command line (level lists: $lists)"
echo "package $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB) runs from an unpacked root (build and source trees hidden: $hidden)"
