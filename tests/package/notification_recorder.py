#!/usr/bin/env python3
"""A stand-in desktop notification service for the tests: owns
org.freedesktop.Notifications on the session bus and appends each Notify call's summary
and body, one JSON object a line, to the file given as the first argument. It writes
"ready" to standard output once it owns the name."""
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>
"""

record_path = sys.argv[1]
count = 0


def on_call(_connection, _sender, _path, _interface, method, params, invocation):
    global count
    if method == "Notify":
        app, _replaces, icon, summary, body, _actions, _hints, _timeout = params.unpack()
        count += 1
        with open(record_path, "a", encoding="utf-8") as record:
            record.write(json.dumps({"app": app, "icon": icon, "summary": summary,
                                     "body": body}) + "\n")
        invocation.return_value(GLib.Variant("(u)", (count,)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    else:
        invocation.return_value(GLib.Variant("(ssss)", ("recorder", "tests", "1", "1.2")))


def on_bus(connection, _name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/org/freedesktop/Notifications", node.interfaces[0],
                               on_call, None, None)


def on_name(_connection, _name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *_: sys.exit(1))
GLib.MainLoop().run()
