#!/usr/bin/env bash
# CI: the installed package works for every user of a read-only installation.
#   scripts/ci-package-check.sh        (as root, after scripts/bootstrap.sh has built build/)
# 1. Makes the Debian package (cpack), checks it with lintian (no error and no warning; the package's
#    overrides, each with its reason, are in packaging/lintian-overrides) and installs it with apt-get.
# 2. As two ordinary users, runs "tarnsize-cli size" side by side: the installed sample for one, a
#    project of its own for the other, each in its own data folder.
# 3. Checks that both runs succeeded, that each result is what the same project gives when run alone
#    (no user saw the other's working files), that each user's working files are in that user's own
#    folder, and that nothing in the installation changed.
# The users it creates and the package are removed at the end unless KEEP=1.
# Environment: BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
APP_DIR=/usr/lib/tarnsize
USERS=(tarnsize-ci-a tarnsize-ci-b)

fail() { echo "ci-package-check: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null && exec sudo -E "$0" "$@"
  fail "run as root (installs a package and adds users)"
fi

created_users=()
cleanup() {
  if [ "${KEEP:-0}" != 1 ]; then
    for u in "${created_users[@]}"; do userdel -r "$u" >/dev/null 2>&1 || true; done
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tarnsize >/dev/null 2>&1 || true
  fi
  rm -rf "${WORK:-}"
}
trap cleanup EXIT
WORK=$(mktemp -d)
chmod 755 "$WORK"

# 1. The package.
cmake --build "$BUILD_DIR"
rm -f "$BUILD_DIR"/tarnsize_*.deb
(cd "$BUILD_DIR" && cpack -G DEB >/dev/null)
deb=$(ls "$BUILD_DIR"/tarnsize_*.deb)
command -v lintian >/dev/null || fail "lintian is not installed (scripts/bootstrap.sh --packages-only)"
# As Debian 12 sees it: every error and warning fails, and each is shown.
lintian --fail-on error,warning "$deb" >"$WORK/lintian.txt" 2>&1 || { cat "$WORK/lintian.txt" >&2; fail "lintian: the package has errors or warnings"; }
grep -v 'running with root privileges' "$WORK/lintian.txt" >&2 || true
echo "ci-package-check: lintian finds no error and no warning in $(basename "$deb")" >&2
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
command -v tarnsize >/dev/null && command -v tarnsize-cli >/dev/null || fail "tarnsize and tarnsize-cli are not on the PATH"
[ -f /usr/share/applications/tarnsize.desktop ] || fail "no desktop entry"
[ -f /usr/share/mime/packages/tarnsize.xml ] || fail "no MIME type for project files"
# The desktop entry and the AppStream metadata as installed, by the freedesktop.org and AppStream
# validators (every issue above "pedantic" fails), and the installed tree as a software centre reads it.
desktop-file-validate /usr/share/applications/tarnsize.desktop || fail "desktop-file-validate: the desktop entry is not valid"
appstreamcli validate --no-net --strict /usr/share/metainfo/org.tarnsize.Tarnsize.metainfo.xml >&2 ||
  fail "appstreamcli: the AppStream metadata is not valid"
dpkg-deb --extract "$deb" "$WORK/tree"
appstreamcli validate-tree --no-net --strict "$WORK/tree" >&2 || fail "appstreamcli: the package's tree is not valid"
# The manual pages, as man shows them: every command of tarnsize-cli is on its page.
man_page=$(MANWIDTH=100 man tarnsize-cli 2>&1) || fail "man tarnsize-cli: $man_page"
for c in stations new size graph report design-table "EXIT STATUS" ENVIRONMENT FILES EXAMPLE; do
  grep -q -- "$c" <<<"$man_page" || fail "man tarnsize-cli does not show $c"
done
MANWIDTH=100 man tarnsize | grep -q -- '--install-dir' || fail "man tarnsize does not show the desktop program's options"
# The bash completion where bash-completion looks for it, completing the installed program's commands.
completion=/usr/share/bash-completion/completions/tarnsize-cli
[ -f "$completion" ] || fail "no bash completion for tarnsize-cli"
completed=$(bash -c 'source "$1"; COMP_WORDS=(tarnsize-cli new site.bzp --station ""); COMP_CWORD=4; _tarnsize_cli
  printf "%s\n" "${COMPREPLY[@]}"' _ "$completion")
grep -qx 3005 <<<"$completed" || fail "the bash completion of tarnsize-cli new --station does not offer station 3005"

# The installation as shipped: owned by root, not writable by anyone else.
snapshot() { (cd "$APP_DIR" && find . -printf '%p %s %T@ %m %u\n' | sort); }
before=$(snapshot)
if find "$APP_DIR" -perm /022 | grep -q .; then fail "the installation is writable by group or others"; fi

for u in "${USERS[@]}"; do
  if ! id "$u" >/dev/null 2>&1; then useradd -m -s /bin/bash "$u"; created_users+=("$u"); fi
done
as_user() { local u=$1; shift; runuser -u "$u" -- env -i HOME="/home/$u" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
for u in "${USERS[@]}"; do rm -rf "/home/$u/.local/share/tarnsize-cli"; done

# The second user's own project: another area and imperviousness on the same station.
as_user "${USERS[1]}" tarnsize-cli new "/home/${USERS[1]}/yard.bzp" --station 3005 --area 6.5 --imperviousness 95 --target 80 --force >/dev/null

# 2. Side by side.
as_user "${USERS[0]}" tarnsize-cli size "$APP_DIR/Samples/Sample.bzp" --json >"$WORK/a.json" 2>"$WORK/a.err" &
pid_a=$!
as_user "${USERS[1]}" tarnsize-cli size "/home/${USERS[1]}/yard.bzp" --json >"$WORK/b.json" 2>"$WORK/b.err" &
pid_b=$!
wait $pid_a || { cat "$WORK/a.err" >&2; fail "the first user's run failed"; }
wait $pid_b || { cat "$WORK/b.err" >&2; fail "the second user's run failed"; }

# 3. Each result is that of the user's own project, as a run alone gives it.
as_user "${USERS[0]}" tarnsize-cli size "$APP_DIR/Samples/Sample.bzp" --json >"$WORK/a-alone.json"
as_user "${USERS[1]}" tarnsize-cli size "/home/${USERS[1]}/yard.bzp" --json >"$WORK/b-alone.json"
cmp -s "$WORK/a.json" "$WORK/a-alone.json" || fail "the first user's result differs from the same run alone"
cmp -s "$WORK/b.json" "$WORK/b-alone.json" || fail "the second user's result differs from the same run alone"
cmp -s "$WORK/a.json" "$WORK/b.json" && fail "two different projects gave the same result"
grep -q '"recommended"' "$WORK/a.json" || fail "no recommendation in the first user's result"

for u in "${USERS[@]}"; do
  out="/home/$u/.local/share/tarnsize-cli/temp.out"
  [ -f "$out" ] || fail "$u: no working files in the user's own folder"
  [ "$(stat -c %U "$out")" = "$u" ] || fail "$u: the working files belong to another user"
done

after=$(snapshot)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "the runs changed the installation"; }
echo "ci-package-check: package installed; two users' runs side by side kept their own results; the installation is unchanged"
