/*
 * Builds a USB HID gadget under the configfs gadget root from a simulated device model, then plugs
 * or unplugs it by writing the gadget's UDC attribute. The constructor makes the gadget folder and
 * writes its ids, version, strings and one configuration. For each model interface in order it
 * then makes an f_hid function, fills in its subclass, protocol, report length and descriptor, and
 * links it into the configuration. Each function folder is kept in functions_, so HidgNode can
 * later map an interface index to its /dev/hidg node. Bind and Unbind do nothing unless every step
 * of construction succeeded.
 */
#include "tests/kernel/configfs_hid_gadget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/hid_report_descriptor.h"

namespace r88::kernel {
namespace {

constexpr char kGadgetRoot[] = "/sys/kernel/config/usb_gadget/";

// Writes text to one configfs attribute and gives whether the stream is still good after the
// flush, so both a file that cannot be opened and a value the kernel refuses give false.
bool WriteAttribute(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Writes raw bytes, used for the binary report descriptor; an empty vector writes nothing and
// still gives true when the file opened.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

// Formats a value as 0x and four lowercase hex digits, e.g. 0x0107; the six characters and the
// terminator fit the eight-byte buffer.
std::string Hex16(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", value);
    return text;
}

// The longest report f_hid must carry: the parser counts a report id byte
// even where the descriptor has none, f_hid counts only what goes on the wire.
unsigned ReportLength(const HidReportDescriptor& descriptor) {
    unsigned longest = 0;
    for (const HidCollection& c : descriptor.collections)
        for (const HidReportKindInfo& kind : c.kinds)
            longest = std::max<unsigned>(longest, kind.reportByteLength);
    // Example: without report ids, a longest kind the parser counts as 9 bytes gives 8; with
    // report ids the 9 stays. An empty descriptor gives 0 instead of wrapping below zero.
    return descriptor.usesReportIds || longest == 0 ? longest : longest - 1;
}

}  // namespace

ConfigfsHidGadget::ConfigfsHidGadget(const std::string& name, const sim::SimDeviceModel& model,
                                     std::string& problem)
    : folder_(kGadgetRoot + name) {
    // mkdir also fails when the folder already exists, so a leftover gadget of the same name stops
    // construction here with valid_ still false.
    if (::mkdir(folder_.c_str(), 0755) != 0) {
        problem = "cannot make " + folder_ + " (configfs mounted, libcomposite loaded?)";
        return;
    }
    const std::string strings = folder_ + "/strings/0x409";
    const std::string config = folder_ + "/configs/c.1";
    // The chain stops at the first failing step. The serialnumber file is only written when the
    // model has a serial number.
    bool ok = WriteAttribute(folder_ + "/idVendor", Hex16(model.vendorId)) &&
              WriteAttribute(folder_ + "/idProduct", Hex16(model.productId)) &&
              WriteAttribute(folder_ + "/bcdDevice", Hex16(model.version)) &&
              WriteAttribute(folder_ + "/bcdUSB", "0x0200") && ::mkdir(strings.c_str(), 0755) == 0 &&
              WriteAttribute(strings + "/manufacturer", "VANTIRO kernel test") &&
              WriteAttribute(strings + "/product", model.name) &&
              (model.serialNumber.empty() || WriteAttribute(strings + "/serialnumber", model.serialNumber)) &&
              ::mkdir(config.c_str(), 0755) == 0 && WriteAttribute(config + "/MaxPower", "100");
    for (size_t i = 0; ok && i < model.interfaces.size(); ++i) {
        const sim::SimInterfaceModel& interface = model.interfaces[i];
        // f_hid numbers interfaces by link order, so the model's interface at position i must
        // carry number i; a model whose first interface is number 1 is refused.
        if (interface.number != i) {
            problem = "interface " + std::to_string(interface.number) + " cannot be interface " +
                      std::to_string(i) + " of an f_hid gadget";
            return;
        }
        HidReportDescriptor parsed;
        if (ParseHidReportDescriptor(interface.reportDescriptor, parsed) != HidParseError::kNone) {
            problem = "the descriptor of interface " + std::to_string(i) + " does not parse";
            return;
        }
        // A boot interface is the one without report ids on interface 0.
        const bool boot = i == 0 && !parsed.usesReportIds;
        // A boot interface gets protocol 1 when its first collection has usage 0x06 and protocol 2
        // otherwise; other interfaces get subclass 0 and protocol 0.
        const bool keyboard = boot && !parsed.collections.empty() && parsed.collections[0].usage == 0x06;
        const std::string function = folder_ + "/functions/hid.if" + std::to_string(i);
        // Every later step needs the function folder made first, and the symlink into the
        // configuration is made only after all the function's attributes are written.
        ok = ::mkdir(function.c_str(), 0755) == 0 &&
             WriteAttribute(function + "/subclass", boot ? "1" : "0") &&
             WriteAttribute(function + "/protocol", boot ? (keyboard ? "1" : "2") : "0") &&
             WriteAttribute(function + "/report_length", std::to_string(ReportLength(parsed))) &&
             WriteBytes(function + "/report_desc", interface.reportDescriptor) &&
             ::symlink(function.c_str(), (config + "/hid.if" + std::to_string(i)).c_str()) == 0;
        // The path is recorded even when a step failed; ok then ends the loop and the check below
        // reports the failure.
        functions_.push_back(function);
    }
    // Any failed step gives one general message, and folders already made are left in place.
    if (!ok) {
        problem = "configfs refused a value of " + folder_;
        return;
    }
    valid_ = true;
}

bool ConfigfsHidGadget::Bind(const std::string& udc) {
    // Writing a controller name to UDC binds the gadget; this gives false for a gadget that was
    // never fully built.
    return valid_ && WriteAttribute(UdcAttribute(), udc);
}

bool ConfigfsHidGadget::Unbind() {
    // Writing a newline to UDC unbinds the gadget from its controller.
    return valid_ && WriteAttribute(UdcAttribute(), "\n");
}

std::string ConfigfsHidGadget::HidgNode(size_t index) const {
    if (index >= functions_.size()) return {};
    // The function's dev attribute holds major:minor, and the node name reuses the minor, so 243:1
    // gives /dev/hidg1. An index past the functions made, or a dev value with no colon, gives an
    // empty string.
    std::ifstream in(functions_[index] + "/dev");
    std::string majorMinor;
    in >> majorMinor;
    const size_t colon = majorMinor.find(':');
    return colon == std::string::npos ? std::string() : "/dev/hidg" + majorMinor.substr(colon + 1);
}

}  // namespace r88::kernel
