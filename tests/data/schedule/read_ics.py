# Reads an iCalendar file with the Python icalendar library and prints what it understood as JSON:
# the calendar's name and, per event or to-do, its properties with their values decoded.
import json
import sys

from icalendar import Calendar

with open(sys.argv[1], "rb") as f:
    cal = Calendar.from_ical(f.read())


def text(value):
    if hasattr(value, "cats"):
        return "|".join(str(c) for c in value.cats)
    return str(value)


out = {"name": text(cal.get("X-WR-CALNAME", "")), "version": text(cal.get("VERSION", "")), "items": []}
for c in cal.walk():
    if c.name not in ("VEVENT", "VTODO"):
        continue
    item = {"kind": c.name}
    for key in ("UID", "SUMMARY", "LOCATION", "DESCRIPTION", "STATUS", "PRIORITY", "CATEGORIES"):
        if key in c:
            item[key.lower()] = text(c.get(key))
    for key in ("DTSTART", "DTEND", "DUE", "COMPLETED", "CREATED", "DTSTAMP"):
        if key in c:
            item[key.lower()] = c.decoded(key).isoformat()
    item["alarms"] = [a.get("TRIGGER").to_ical().decode() for a in c.walk("VALARM")]
    out["items"].append(item)
print(json.dumps(out))
