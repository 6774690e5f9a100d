#!/usr/bin/env bash
# scripts/run started from another folder with a relative file name: the
# program must run in the folder the user started from, so that the name
# means the file the user means. A copy of scripts/run in a scratch tree, with
# installing and building stubbed out and a stand-in program that records
# where it runs and what it is given. Started without a runtime folder, the
# program gets one of its own, private to the user.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/repo/build/src" "$work/user/configs"
cp "$source_dir/scripts/run" "$work/repo/scripts/run"
for stub in install-deps build; do
  printf '#!/bin/sh\nexit 0\n' >"$work/repo/scripts/$stub"
done
cat >"$work/repo/build/src/Tavro02" <<'PROGRAM'
#!/bin/sh
{ pwd; for argument in "$@"; do echo "$argument"; done; } >"$RESULT"
stat -c '%n %a %u' "$XDG_RUNTIME_DIR" >"$RESULT.runtime"
PROGRAM
chmod +x "$work/repo/scripts/"* "$work/repo/build/src/Tavro02"
echo configuration >"$work/user/configs/plant 1.qdf"

cd "$work/user"
RESULT=$work/result DISPLAY=:99 TAVRO02_BUILD_DIR= XDG_RUNTIME_DIR= ../repo/scripts/run "configs/plant 1.qdf" -x
expected=$(printf '%s\n' "$work/user" "configs/plant 1.qdf" -x)
if [ "$(cat "$work/result")" != "$expected" ]; then
  echo "scripts/run started the program so:"
  cat "$work/result"
  echo "expected:"
  echo "$expected"
  exit 1
fi
[ -f "$(sed -n 2p "$work/result")" ] || { echo "the file is not found from where the program runs"; exit 1; }
runtime="$work/repo/build/runtime 700 $(id -u)"
[ "$(cat "$work/result.runtime")" = "$runtime" ] ||
  { echo "runtime folder: $(cat "$work/result.runtime"), expected: $runtime"; exit 1; }
