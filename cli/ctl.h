#pragma once
// r88ctl, the headless companion: lists the HID interfaces it sees (real ones,
// or the emulated bus with --simulate), reads the information block of every
// supported device it finds (optionally printing each exchanged packet),
// writes a profile document to a device and reads its settings back, dumps
// an emulated device's memory, and prints the light frames a device kind's
// renderer draws. With --sim-state DIR the emulated devices keep their
// memories in DIR from one run to the next.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/hid_backend.h"

namespace r88 {

// Runs one command line (without the program name). `realBackend` is used
// unless --simulate is given. Returns the process exit code.
int RunCtl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::shared_ptr<IHidBackend> realBackend);

// One line per interface: path, ids, interface and collection numbers, usage page and usage.
int ListInterfaces(IHidBackend& backend, std::ostream& out, std::ostream& err);

// For each supported device found (as the discovery finds it): its name and
// command path, then its information block in hex. With `trace` every
// exchanged packet is printed too, "命令" / "返回" and two lines of 32 bytes.
int ShowDeviceInfo(IHidBackend& backend, bool trace, std::ostream& out, std::ostream& err);

// r88ctl render KIND --frames N [options]: one line per frame of the kind's
// renderer (args start with KIND). 2 for a bad argument (the caller prints
// the usage), 1 when the kind's factory profile cannot be read.
int RenderFrames(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// r88ctl apply DEVICE FILE: the kind's connection reads, then the writes the
// application makes when FILE becomes the selected profile (profile 0). One
// line per fact on `out`. 0 done; 1 no such device, FILE unreadable, a
// command function that did not return 1 (named on `err`) or macros that
// could not be written; 2 FILE refused (not JSON, no "Device"[0], another
// kind's document), nothing written.
int ApplyProfile(IHidBackend& backend, const std::string& device, const std::string& file, std::ostream& out,
                 std::ostream& err);

// r88ctl read DEVICE: the settings the device reports, as one JSON object of
// profile keys ("LightInfo", and the keyboard's "SystemStages" flags). On a
// failure `out` gets an empty object, `err` the reason, and the result is 1.
int ReadSettings(IHidBackend& backend, const std::string& device, std::ostream& out, std::ostream& err);

// The device kind (1, 2, 3, 7) of "keyboard", "mouse", "mousepad", "headset"; 0 for other names.
int DeviceKindFromName(const std::string& name);

}  // namespace r88
