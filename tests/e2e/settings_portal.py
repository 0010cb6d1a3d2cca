"""The desktop portal's Settings as the tests' own portal serves them, a
template for dbusmock (python3 -m dbusmock --template THIS_FILE -p JSON):
org.freedesktop.appearance's "contrast" alone, on the bus dbusmock is on.

Parameters, each optional:
  contrast  the setting's value; without it the portal has no such setting,
            as portals before it was defined
  version   the interface's version: 1 has Read alone, 2 (the default) ReadOne
            too
  silent    true: the portal never answers a question
The mock's own interface (org.freedesktop.DBus.Mock) adds SetContrast(u): the
setting changes, and the portal announces it with SettingChanged.
"""

import time

import dbus
from dbusmock import MOCK_IFACE

BUS_NAME = "org.freedesktop.portal.Desktop"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.portal.Settings"
SYSTEM_BUS = False

APPEARANCE, CONTRAST = "org.freedesktop.appearance", "contrast"


def load(mock, parameters):
    mock.contrast = parameters.get("contrast")
    mock.version = int(parameters.get("version", 2))
    mock.silent = bool(parameters.get("silent", False))
    mock.AddProperty(MAIN_IFACE, "version", dbus.UInt32(mock.version))


def _value(mock, namespace, key, wrapping):
    if mock.silent:
        time.sleep(3600)  # holds the call, and every later one
    if (namespace, key) != (APPEARANCE, CONTRAST) or mock.contrast is None:
        raise dbus.exceptions.DBusException("Requested setting not found", name="org.freedesktop.portal.Error.NotFound")
    return dbus.UInt32(mock.contrast, variant_level=wrapping)


@dbus.service.method(MAIN_IFACE, in_signature="ss", out_signature="v")
def ReadOne(self, namespace, key):
    if self.version < 2:
        raise dbus.exceptions.DBusException("No such method ReadOne", name="org.freedesktop.DBus.Error.UnknownMethod")
    return _value(self, namespace, key, 1)


# Read's value lies in one variant more than ReadOne's, as portals have
# always sent it.
@dbus.service.method(MAIN_IFACE, in_signature="ss", out_signature="v")
def Read(self, namespace, key):
    return _value(self, namespace, key, 2)


@dbus.service.method(MOCK_IFACE, in_signature="u", out_signature="")
def SetContrast(self, value):
    self.contrast = value
    self.EmitSignal(MAIN_IFACE, "SettingChanged", "ssv", [APPEARANCE, CONTRAST, dbus.UInt32(value, variant_level=1)])
