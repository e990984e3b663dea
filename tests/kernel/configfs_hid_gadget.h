#pragma once
// A USB HID gadget made through configfs from an emulated device's model:
// its ids, version and serial number, and one f_hid function per interface
// with the interface's report descriptor. f_hid numbers interfaces in the
// order they are linked, so the model's interfaces must be numbered 0..n-1.
#include <string>
#include <vector>

#include "sim/sim_device.h"

namespace r88::kernel {

class ConfigfsHidGadget {
public:
    // Makes the gadget folder `name` under the configfs gadget root; `problem`
    // says why when it fails (Valid() is then false).
    ConfigfsHidGadget(const std::string& name, const sim::SimDeviceModel& model, std::string& problem);
    ConfigfsHidGadget(const ConfigfsHidGadget&) = delete;
    ConfigfsHidGadget& operator=(const ConfigfsHidGadget&) = delete;

    bool Valid() const { return valid_; }
    // Binds to the device controller `udc` (dummy_udc.N): the host sees a plug.
    bool Bind(const std::string& udc);
    // The host sees an unplug.
    bool Unbind();
    // /dev/hidgN of the model's interface `index`.
    std::string HidgNode(size_t index) const;
    // The attribute the tests write to plug and unplug the gadget.
    std::string UdcAttribute() const { return folder_ + "/UDC"; }

private:
    std::string folder_;
    std::vector<std::string> functions_;
    bool valid_ = false;
};

}  // namespace r88::kernel
