#!/usr/bin/env bash
# Starts the standalone program, checks it is still running after a few seconds, then closes it.
set -u
program="$1"
seconds="${2:-4}"

# Its settings go to a throw-away home, so the test leaves the user's alone.
HOME="$(mktemp -d)"
export HOME
trap 'rm -rf "$HOME"' EXIT

"$program" &
pid=$!
sleep "$seconds"

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "standalone program exited early with status $?"
    exit 1
fi

kill -TERM "$pid"

for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    echo "standalone program ignored SIGTERM"
    kill -KILL "$pid"
    exit 1
fi

wait "$pid"
echo "standalone program stayed up for ${seconds} s and closed on SIGTERM"
