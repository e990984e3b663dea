/*
 * Builds a throwaway ALSA setup inside a test folder. The constructor writes an asound.conf whose
 * two control devices are served by the test plugin library, then exports its path and three
 * marker-file paths through environment variables; the destructor unsets them and deletes the
 * folder. ListCard and UnlistCard lay out per-card files under proc/asound and a USB device tree
 * under sys, linked from sys/class/sound. Mark creates or removes the marker files that the plugin
 * checks on each call.
 */
#include "tests/soundlib/test_ctl_card.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace r88 {

namespace fs = std::filesystem;

TestCtlCard::TestCtlCard(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    const fs::path config = folder_ / "asound.conf";
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is exported.
    std::ofstream(config) << "ctl." << kDevice << " { type r88test }\n"
                          << "ctl." << kDeviceWithoutSideTone << " { type r88test sidetone false }\n"
                          << "ctl_type.r88test { lib \"" << R88_TEST_CTL_PLUGIN << "\" }\n";
    // Overwrite flag 1 replaces any value left from an earlier card object in the process.
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    // Only the paths are exported; the files don't exist yet, so the card starts plugged in,
    // accepting writes and answering sane values.
    setenv("R88_TEST_CTL_FAIL", (folder_ / "fail").c_str(), 1);
    setenv("R88_TEST_CTL_GONE", (folder_ / "gone").c_str(), 1);
    setenv("R88_TEST_CTL_GARBAGE", (folder_ / "garbage").c_str(), 1);
}

TestCtlCard::~TestCtlCard() {
    for (const char* name :
         {"ALSA_CONFIG_PATH", "R88_TEST_CTL_FAIL", "R88_TEST_CTL_GONE", "R88_TEST_CTL_GARBAGE"})
        unsetenv(name);
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(folder_, ec);
}

void TestCtlCard::ListCard(int index, const std::string& usbId, const std::string& id,
                           const std::string& serial, const std::string& port) {
    const std::string card = "card" + std::to_string(index);
    const fs::path proc = folder_ / "proc/asound" / card;
    fs::create_directories(proc);
    std::ofstream(proc / "usbid") << usbId << "\n";
    std::ofstream(proc / "id") << id << "\n";

    const fs::path usbDevice = folder_ / "sys/devices/usb1" / port;
    // For port "1-4" this is sys/devices/usb1/1-4/1-4:1.0, so the serial file sits one level above
    // the linked interface.
    const fs::path interface = usbDevice / (port + ":1.0");
    fs::create_directories(interface);
    // Removing any old serial first means relisting with an empty serial leaves none.
    fs::remove(usbDevice / "serial");
    if (!serial.empty()) std::ofstream(usbDevice / "serial") << serial << "\n";
    const fs::path link = folder_ / "sys/class/sound" / card / "device";
    fs::create_directories(link.parent_path());
    // create_directory_symlink fails on an existing link, so relisting the same index needs the
    // old one gone.
    fs::remove(link);
    fs::create_directory_symlink(interface, link);
}

void TestCtlCard::UnlistCard(int index) {
    const std::string card = "card" + std::to_string(index);
    fs::remove_all(folder_ / "proc/asound" / card);
    fs::remove_all(folder_ / "sys/class/sound" / card);
}

void TestCtlCard::Mark(const char* name, bool on) const {
    // Only the file's existence matters to the plugin; "1" is never read.
    if (on)
        std::ofstream(folder_ / name) << "1";
    else
        fs::remove(folder_ / name);
}

}  // namespace r88
