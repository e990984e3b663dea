#pragma once
// A headset sound card for the tests, served by alsa-lib itself: the control
// plugin of test_ctl_plugin.cpp in an ALSA configuration of the test's own
// (ALSA_CONFIG_PATH), and the card list the library searches (card N's
// usbid and id, its USB device with serial number) in a folder laid out like
// /proc and /sys. The card can be unplugged (every call answers -ENODEV) and
// plugged in again, made to refuse writes or to answer garbage.
#include <filesystem>
#include <string>

namespace r88 {

class TestCtlCard {
public:
    // The control device with the headset's mixer, and one without side-tone.
    static constexpr char kDevice[] = "r88test";
    static constexpr char kDeviceWithoutSideTone[] = "r88plain";

    // Writes the configuration into `folder` and points alsa-lib at it.
    explicit TestCtlCard(std::filesystem::path folder);
    ~TestCtlCard();
    TestCtlCard(const TestCtlCard&) = delete;
    TestCtlCard& operator=(const TestCtlCard&) = delete;

    // Lists card `index` with these USB ids ("0d8c:01da") and ALSA id; its
    // USB device sits on `port` ("1-4") with `serial` ("" : none).
    void ListCard(int index, const std::string& usbId, const std::string& id, const std::string& serial,
                  const std::string& port);
    void UnlistCard(int index);
    std::string CardListRoot() const { return (folder_ / "proc").string(); }
    std::string DeviceRoot() const { return (folder_ / "sys").string(); }

    void Unplug() { Mark("gone", true); }
    void PlugIn() { Mark("gone", false); }
    void FailWrites(bool on) { Mark("fail", on); }
    void AnswerGarbage(bool on) { Mark("garbage", on); }

private:
    void Mark(const char* name, bool on) const;

    std::filesystem::path folder_;
};

}  // namespace r88
