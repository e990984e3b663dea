/*
 * Finds hidraw nodes, either through udev or by listing <root>/class/hidraw, and orders them by
 * the number after "hidraw". It also reads a node's HID ids, report descriptor and USB interface
 * details from sysfs files, without opening the device. Listing and FindHidrawNode yield sysname,
 * syspath and devnode triples. DescribeHidrawNode follows the syspath's "device" link to fill
 * HidrawNodeInfo, whose serial number and port path HidUnitId turns into a unit id. Names that are
 * not "hidraw" plus digits are skipped, and every file read is capped in size.
 */
#include "platform/hidraw_sysfs.h"

#include <libudev.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "platform/hid_report_descriptor.h"

namespace r88 {
namespace fs = std::filesystem;
namespace {

// Reads in 512-byte chunks and stops once the text passes `limit`, so at most limit+512 bytes are
// held. It gives false when the file cannot be opened or is longer than `limit`; a file of exactly
// `limit` bytes passes.
bool ReadSmallFile(const fs::path& path, size_t limit, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char buffer[512];
    while (in && out.size() <= limit) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
    }
    return out.size() <= limit;
}

// Skips leading blanks and parses base 16. Trailing text such as a newline is accepted, so "01\n"
// gives 1. It is false when no digit was read or the value exceeds `limit`.
bool ParseHexNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    char* end = nullptr;
    value = std::strtoul(begin, &end, 16);
    return end != begin && value <= limit;
}

// A device's own text, kept to printable ASCII and a sane length (it ends up
// as a key in a file of ours).
std::string PrintableText(const std::string& text) {
    // Keeps only 0x21..0x7E, so spaces and control bytes are dropped, and stops after 128 kept
    // characters.
    constexpr size_t kLimit = 128;
    std::string out;
    for (char c : text) {
        if (out.size() == kLimit) break;
        if (c >= 0x21 && c <= 0x7E) out += c;
    }
    return out;
}

void SortByNumber(std::vector<HidrawNodeRef>& nodes) {
    // Numeric order puts hidraw10 after hidraw9, where text order would not.
    std::sort(nodes.begin(), nodes.end(), [](const HidrawNodeRef& a, const HidrawNodeRef& b) {
        return HidrawNodeNumber(a.sysname) < HidrawNodeNumber(b.sysname);
    });
}

}  // namespace

long HidrawNodeNumber(const std::string& sysname) {
    constexpr std::string_view prefix = "hidraw";
    // At least one digit must follow the prefix, so "hidraw" alone gives -1.
    if (sysname.size() <= prefix.size() || sysname.compare(0, prefix.size(), prefix) != 0) return -1;
    long n = 0;
    for (size_t i = prefix.size(); i < sysname.size(); ++i) {
        // Stopping once n passes 100000000 keeps n*10+9 within a 32-bit long. For example,
        // "hidraw12" gives 1, then 12.
        if (sysname[i] < '0' || sysname[i] > '9' || n > 100000000) return -1;
        n = n * 10 + (sysname[i] - '0');
    }
    return n;
}

bool ListHidrawNodesWithUdev(std::vector<HidrawNodeRef>& out) {
    out.clear();
    struct udev* udev = udev_new();
    if (udev == nullptr) return false;
    // The owners release udev and the enumeration on every return below.
    std::unique_ptr<struct udev, decltype(&udev_unref)> udevOwner(udev, &udev_unref);
    struct udev_enumerate* e = udev_enumerate_new(udev);
    if (e == nullptr) return false;
    std::unique_ptr<struct udev_enumerate, decltype(&udev_enumerate_unref)> enumOwner(e,
                                                                                      &udev_enumerate_unref);
    if (udev_enumerate_add_match_subsystem(e, "hidraw") < 0 || udev_enumerate_scan_devices(e) < 0)
        return false;
    struct udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
        const char* syspath = udev_list_entry_get_name(entry);
        if (syspath == nullptr) continue;
        // sysname and devnode point into `dev`, so they are copied into `out` before the unref.
        struct udev_device* dev = udev_device_new_from_syspath(udev, syspath);
        if (dev == nullptr) continue;
        const char* sysname = udev_device_get_sysname(dev);
        const char* devnode = udev_device_get_devnode(dev);
        if (sysname != nullptr && devnode != nullptr && HidrawNodeNumber(sysname) >= 0)
            out.push_back({sysname, syspath, devnode});
        udev_device_unref(dev);
    }
    SortByNumber(out);
    return true;
}

bool ListHidrawNodesInSysfs(const std::string& sysfsRoot, const std::string& devDir,
                            std::vector<HidrawNodeRef>& out) {
    out.clear();
    std::error_code ec;
    const fs::path dir = fs::path(sysfsRoot) / "class" / "hidraw";
    fs::directory_iterator it(dir, ec);
    // A missing class folder is success with no nodes; one that exists but cannot be read is
    // false.
    if (ec) return !fs::exists(dir);  // no hidraw class at all: simply no nodes
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (HidrawNodeNumber(name) < 0) continue;
        // The devnode is built from devDir and the name, and is not checked for existence.
        out.push_back({name, entry.path().string(), (fs::path(devDir) / name).string()});
    }
    SortByNumber(out);
    return true;
}

bool FindHidrawNode(const std::string& sysfsRoot, const std::string& devDir, const std::string& devnode,
                    HidrawNodeRef& out) {
    const fs::path node(devnode);
    const std::string sysname = node.filename().string();
    // Only "<devDir>/hidrawN" is accepted. With devDir "/dev", "/tmp/hidraw3" gives false.
    if (HidrawNodeNumber(sysname) < 0 || node.parent_path() != fs::path(devDir)) return false;
    const fs::path syspath = fs::path(sysfsRoot.empty() ? "/sys" : sysfsRoot) / "class" / "hidraw" / sysname;
    std::error_code ec;
    if (!fs::exists(syspath, ec)) return false;
    out = {sysname, syspath.string(), devnode};
    return true;
}

std::string HidUnitId(const std::string& serialNumber, const std::string& physicalPath) {
    // A serial number wins over the port path; with both empty the id is empty.
    if (!serialNumber.empty()) return "serial " + serialNumber;
    if (!physicalPath.empty()) return "port " + physicalPath;
    return {};
}

bool DescribeHidrawNode(const std::string& syspath, HidrawNodeInfo& out) {
    out = HidrawNodeInfo{};
    std::error_code ec;
    // Resolving the link gives the real device folder, so parent_path() below climbs the actual
    // bus hierarchy.
    const fs::path hidDevice = fs::canonical(fs::path(syspath) / "device", ec);
    if (ec) return false;

    // HID_ID=0003:0000320F:0000502B (bus, vendor, product)
    std::string uevent;
    // For "HID_ID=0003:0000320F:0000502B", the colons sit at 4 and 13, giving vendor 0x320F and
    // product 0x502B; the bus is ignored. A malformed HID_ID fails the whole call, and a later
    // HID_ID line overwrites an earlier one.
    if (!ReadSmallFile(hidDevice / "uevent", 16384, uevent)) return false;
    bool haveId = false;
    size_t lineStart = 0;
    while (lineStart < uevent.size()) {
        size_t lineEnd = uevent.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = uevent.size();
        const std::string line = uevent.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.rfind("HID_UNIQ=", 0) == 0) out.serialNumber = PrintableText(line.substr(9));
        if (line.rfind("HID_PHYS=", 0) == 0) out.physicalPath = PrintableText(line.substr(9));
        if (line.rfind("HID_ID=", 0) != 0) continue;
        const std::string id = line.substr(7);
        const size_t c1 = id.find(':');
        const size_t c2 = c1 == std::string::npos ? c1 : id.find(':', c1 + 1);
        if (c2 == std::string::npos) return false;
        unsigned long vendor = 0, product = 0;
        if (!ParseHexNumber(id.substr(c1 + 1, c2 - c1 - 1), 0xFFFF, vendor) ||
            !ParseHexNumber(id.substr(c2 + 1), 0xFFFF, product))
            return false;
        out.vendorId = static_cast<uint16_t>(vendor);
        out.productId = static_cast<uint16_t>(product);
        haveId = true;
    }
    if (!haveId) return false;

    std::string descriptor;
    // A descriptor longer than kHidMaxDescriptorSize fails the call.
    if (!ReadSmallFile(hidDevice / "report_descriptor", kHidMaxDescriptorSize, descriptor)) return false;
    out.reportDescriptor.assign(descriptor.begin(), descriptor.end());

    // A USB interface holds the HID device; its parent is the USB device.
    std::string text;
    unsigned long number = 0;
    const fs::path usbInterface = hidDevice.parent_path();
    // sysfs writes bInterfaceNumber in hex ("01" gives 1). Without it (not USB) the version is not
    // read and stays 0. Neither read can fail the call.
    if (ReadSmallFile(usbInterface / "bInterfaceNumber", 64, text) && ParseHexNumber(text, 0xFF, number))
        out.interfaceNumber = static_cast<uint16_t>(number);
    if (out.interfaceNumber && ReadSmallFile(usbInterface.parent_path() / "bcdDevice", 64, text) &&
        ParseHexNumber(text, 0xFFFF, number))
        out.version = static_cast<uint16_t>(number);
    return true;
}

}  // namespace r88
