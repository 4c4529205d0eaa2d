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
# The demo sales persons keep schedules; one is written as an iCalendar file, read by a real
# iCalendar reader, and read into another sales person's schedule.
db="$tmp/demo/data/trelvax.db"
events=$(sqlite3 "$db" 'SELECT COUNT(*) FROM Events WHERE ResourceID = 1')
tasks=$(sqlite3 "$db" 'SELECT COUNT(*) FROM Tasks WHERE ResourceID = 1')
test "$events" -gt 20
test "$tasks" -gt 5
"$cli" calendar --home "$tmp/demo" --resource jd -o "$tmp/jd.ics" >"$tmp/cal.out"
grep -q "^$events events and $tasks to-dos of John Dalton in " "$tmp/cal.out"
test "$(/usr/bin/python3 -c 'import sys, icalendar
c = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
print(len(c.walk("VEVENT")), len(c.walk("VTODO")))' "$tmp/jd.ics")" = "$events $tasks"
before=$(sqlite3 "$db" 'SELECT COUNT(*) FROM Events WHERE ResourceID = 2')
"$cli" calendar --home "$tmp/demo" --resource 2 --import "$tmp/jd.ics" 2>"$tmp/import.err"
grep -q "Imported from jd.ics: $events new and 0 updated events" "$tmp/import.err"
"$cli" calendar --home "$tmp/demo" --resource 2 --import "$tmp/jd.ics" 2>/dev/null
test "$(sqlite3 "$db" 'SELECT COUNT(*) FROM Events WHERE ResourceID = 2')" = $((before + events))
if "$cli" calendar --home "$tmp/demo" --resource zz -o "$tmp/none.ics" 2>"$tmp/cal.err"; then
    echo "an unknown sales person should fail"; exit 1
fi
grep -q "There is no sales person with the ID or schedule number zz." "$tmp/cal.err"
test ! -e "$tmp/none.ics"
# A demo never overwrites a database that already holds contacts.
if "$cli" demo --home "$tmp/demo" --contacts 5 --equipment 5 2>"$tmp/again.err"; then
    echo "demo over an existing database should fail"; exit 1
fi
grep -q "already holds contacts" "$tmp/again.err"
# Two demo homes never share their sales persons' passwords.
"$cli" demo --home "$tmp/demo2" --contacts 5 --equipment 5 --no-photos >"$tmp/demo2.out"
if [ "$(grep '^  .* / ' "$tmp/demo.out" | sort)" = "$(grep '^  .* / ' "$tmp/demo2.out" | sort)" ]; then
    echo "two demo homes got the same passwords"; exit 1
fi

# The demo on a PostgreSQL server, as a new user meets it, when the tests have one.
if [ -n "${TRELVAX_TEST_PG_HOST:-}" ]; then
    db="cli_demo_$$_$RANDOM"
    pg=(-h "$TRELVAX_TEST_PG_HOST" -p "$TRELVAX_TEST_PG_PORT" -U "$TRELVAX_TEST_PG_USER")
    createdb "${pg[@]}" "$db"
    trap 'dropdb "${pg[@]}" --if-exists "$db" >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
    "$cli" demo --home "$tmp/pgdemo" --contacts 50 --equipment 30 --postgres --host "$TRELVAX_TEST_PG_HOST" \
        --port "$TRELVAX_TEST_PG_PORT" --user "$TRELVAX_TEST_PG_USER" --database "$db" >"$tmp/pgdemo.out"
    grep -q "Sales persons" "$tmp/pgdemo.out"
    test "$(psql "${pg[@]}" -d "$db" -tAc 'SELECT COUNT(*) FROM customer')" = 50
    test "$(psql "${pg[@]}" -d "$db" -tAc 'SELECT COUNT(*) FROM cuser1')" -gt 0
    # The home now works on the server: an export reads it back.
    "$cli" export contacts --home "$tmp/pgdemo" Contacts.csv >/dev/null 2>&1
    test "$(wc -l <"$tmp/pgdemo/data/Contacts.csv")" = 51
elif [ -n "${TRELVAX_REQUIRE_PG:-}" ]; then
    echo "PostgreSQL test server required but not configured"; exit 1
fi
echo "ok"
