#!/usr/bin/env bash
# check-sdk-package.sh BUILD_DIR SOURCE_DIR ORQ_SERVER
set -euo pipefail
build="$1" src="$2" server="$3"
work="$(mktemp -d)"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "sdk package: $*" >&2; exit 1; }

stage="$work/stage"
cmake --install "$build" --prefix "$stage" --component sdk >"$work/install.log" || { cat "$work/install.log"; exit 1; }
inc="$stage/include/orq"
[ -f "$inc/sdk/core/ORQCore.h" ] && [ -f "$inc/sdk/liveops/ORQLeaderboard.h" ] || fail "public headers missing"
[ -f "$stage/lib/liborq-sdk.a" ] || fail "library missing"
# Private parts stay out: the game, the desktop front end, the sources.
find "$stage" \( -path '*/game/*' -o -path '*/platform/frontend/*' -o -name '*.cpp' \) | grep . && fail "private files installed"
echo "installed $(find "$inc" -name '*.h' | wc -l) headers, $(du -h "$stage/lib/liborq-sdk.a" | cut -f1) library"

export PKG_CONFIG_PATH="$stage/lib/pkgconfig"
want="$(grep -o 'SDK_VERSION = "[0-9.]*"' "$src/sdk/core/LoginInfo.h" | grep -o '[0-9.]*[0-9]')"
[ "$(pkg-config --modversion orq-sdk)" = "$want" ] || fail "pkg-config version is not $want"

# The example as a game programmer builds it: its own CMake project and find_package.
cmake -S "$src/examples/orq-hello" -B "$work/example" -G Ninja -DCMAKE_CXX_COMPILER=g++-12 \
  -DCMAKE_PREFIX_PATH="$stage" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/example" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
# And with pkg-config alone.
g++-12 -o "$work/orq-hello-pc" "$src/examples/orq-hello/main.cpp" $(pkg-config --cflags --libs orq-sdk) \
  || fail "the example does not build with pkg-config"

"$server" --http --port 0 --db "$work/server.db" --request-log "$work/requests.jsonl" >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.05; done
url="$(grep -o 'http://[0-9.:]*' "$work/server.log" | head -1)"
[ -n "$url" ] || { cat "$work/server.log"; fail "backend did not start"; }

# Headless, then in a window (SDL's dummy video driver under the test runner).
for run in "$work/example/orq-hello" "$work/orq-hello-pc --window"; do
  exe="${run%% *}"
  out="$($run --backend "$url" --app-id demo --data-dir "$work/data-$(basename "$exe")")" || { echo "$out"; fail "$run failed"; }
  echo "$out"
  grep -q '^logged in as ' <<<"$out" || fail "no login"
  grep -q '^score 300 posted$' <<<"$out" || fail "no score"
  grep -q '^leaderboard: [1-9][0-9]* players' <<<"$out" || fail "no leaderboard"
done
# The events reached the backend, and login named the example app.
grep -q -E 'analytic/log/event/?batch' "$work/requests.jsonl" || fail "no event batch reached the backend"
grep -q 'com.example.orqhello' "$work/requests.jsonl" || fail "login did not carry the app's package id"
echo "sdk package: ok"
