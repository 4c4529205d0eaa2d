#!/usr/bin/env bash
# init makes a complete empty database; demo fills a fresh home and prints the sales persons.
set -euo pipefail
cli=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$cli" init --home "$tmp/empty" >"$tmp/init.out"
grep -q "Database ready" "$tmp/init.out"
test "$(sqlite3 "$tmp/empty/data/trelvax.db" 'SELECT COUNT(*) FROM NextNums')" = 1
test "$(sqlite3 "$tmp/empty/data/trelvax.db" 'SELECT COUNT(*) FROM Customer')" = 0
# A second init leaves an existing database alone.
"$cli" init --home "$tmp/empty" >/dev/null
test "$(sqlite3 "$tmp/empty/data/trelvax.db" 'SELECT COUNT(*) FROM NextNums')" = 1

"$cli" demo --home "$tmp/demo" --contacts 200 --equipment 120 >"$tmp/demo.out"
grep -q "Sales persons" "$tmp/demo.out"
test "$(grep -c '^  .* / ' "$tmp/demo.out")" = 3
test "$(sqlite3 "$tmp/demo/data/trelvax.db" 'SELECT COUNT(*) FROM Customer')" = 200
test "$(sqlite3 "$tmp/demo/data/trelvax.db" 'SELECT (SELECT COUNT(*) FROM Machine) + (SELECT COUNT(*) FROM MachSold)')" = 120
test "$(sqlite3 "$tmp/demo/data/trelvax.db" 'PRAGMA integrity_check')" = ok
ls "$tmp/demo/html/photos/"*.jpg >/dev/null
grep -q "Midwest Machinery Exchange" "$tmp/demo/trelvaxall.ini"
# A demo never overwrites a database that already holds contacts.
if "$cli" demo --home "$tmp/demo" --contacts 5 --equipment 5 2>"$tmp/again.err"; then
    echo "demo over an existing database should fail"; exit 1
fi
grep -q "already holds contacts" "$tmp/again.err"
echo "ok"
