/*
 * Describes a full-speed USB audio headset with a HID interface and answers its control transfers:
 * descriptors built from the ids and report given at construction, standard requests, and UAC1
 * class requests for endpoint sample rates and feature-unit mute and volume. Control routes by
 * request type, Standard and AudioClass serve the two kinds, and both lock mutex_ around the
 * shared alt settings, sample rates and unit levels. Whether the side-tone path exists is fixed at
 * construction and shapes both the descriptor and which units answer.
 */
#include "tests/kernel/usb_headset_model.h"

#include <algorithm>

namespace r88::kernel {
namespace {

// Unit and terminal ids of the audio function.
enum : uint8_t {
    // These ids link the descriptor's units to the keys of units_; AudioClass finds a unit by the
    // high byte of wIndex.
    kStreamIn = 1,    // input terminal: the USB playback stream, 2 channels
    kMicrophone = 2,  // input terminal: the microphone, 1 channel
    kHeadphones = 3,  // output terminal
    kStreamOut = 4,   // output terminal: the USB capture stream
    kSideTone = 6,    // feature unit: microphone into the headphones
    kMixer = 7,       // mixer unit: stream + side-tone
    kSpeaker = 8,     // feature unit: headphones
    kMicCapture = 9,  // feature unit: capture
};

// 8.8 fixed point: Db(-10) is -2560 and Db(1) is 256.
constexpr int16_t Db(int db) {
    return static_cast<int16_t>(db * 256);
}

uint8_t Lo(size_t v) {
    return static_cast<uint8_t>(v & 0xff);
}
uint8_t Hi(size_t v) {
    return static_cast<uint8_t>((v >> 8) & 0xff);
}

// The cast to uint16_t keeps the two's-complement bits: Le16(Db(-10)) is {0x00, 0xF6}.
std::vector<uint8_t> Le16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    return {Lo(u), Hi(u)};
}

}  // namespace

// Without side tone no unit 6 is made, so audio requests to it get no reply.
UsbHeadsetModel::UsbHeadsetModel(uint16_t vendorId, uint16_t productId, uint16_t version,
                                 std::span<const uint8_t> hidReport, bool sideTone)
    : vendorId_(vendorId),
      productId_(productId),
      version_(version),
      hidReport_(hidReport.begin(), hidReport.end()),
      sideTone_(sideTone) {
    // Volumes in 1/256 dB, as UAC1 counts them.
    if (sideTone_) units_[kSideTone] = {Db(-31), 0, Db(1), Db(-20), 1};
    units_[kSpeaker] = {Db(-60), 0, Db(1), Db(-10), 0};
    units_[kMicCapture] = {0, Db(23), Db(1), Db(12), 0};
}

// True for a class request (type bits 0x20) to an interface whose wIndex low byte is the HID
// interface; Control leaves those unanswered.
bool UsbHeadsetModel::ForHidInterface(std::span<const uint8_t, 8> setup) {
    return (setup[0] & 0x60) == 0x20 && (setup[0] & 0x1f) == 1 && setup[4] == kHeadsetHidInterface;
}

// The 18-byte USB 1.1 device descriptor, with ids and version little-endian and string indexes 1,
// 2 and 3.
std::vector<uint8_t> UsbHeadsetModel::DeviceDescriptor() const {
    // clang-format off
    return {18, 1, 0x10, 0x01, 0, 0, 0, 64, Lo(vendorId_), Hi(vendorId_), Lo(productId_), Hi(productId_),
            Lo(version_), Hi(version_), 1, 2, 3, 1};
    // clang-format on
}

// Builds the audio control block first so its length is known, then the configuration around it,
// patching both length fields once the sizes are final.
std::vector<uint8_t> UsbHeadsetModel::ConfigurationDescriptor() const {
    // clang-format off
    std::vector<uint8_t> control = {
        // header: total length patched below; streaming interfaces 1 and 2
        10, 0x24, 0x01, 0x00, 0x01, 0, 0, 2, 1, 2,
        12, 0x24, 0x02, kStreamIn, 0x01, 0x01, 0, 2, 0x03, 0x00, 0, 0,    // USB streaming, L+R
        12, 0x24, 0x02, kMicrophone, 0x01, 0x02, 0, 1, 0x00, 0x00, 0, 0,  // microphone
    };
    const std::initializer_list<uint8_t> sideTone = {
        9, 0x24, 0x06, kSideTone, kMicrophone, 1, 0x03, 0x00, 0,           // master mute + volume
        13, 0x24, 0x04, kMixer, 2, kStreamIn, kSideTone, 2, 0x03, 0x00, 0, 0x00, 0,
    };
    // The side-tone feature unit and the mixer exist only with side tone, and the speaker unit
    // then takes the mixer as its source instead of the stream.
    if (sideTone_) control.insert(control.end(), sideTone);
    const uint8_t speakerSource = sideTone_ ? kMixer : kStreamIn;
    control.insert(control.end(), {
        10, 0x24, 0x06, kSpeaker, speakerSource, 1, 0x03, 0x00, 0x00, 0,
        9, 0x24, 0x03, kHeadphones, 0x02, 0x03, 0, kSpeaker, 0,
        9, 0x24, 0x06, kMicCapture, kMicrophone, 1, 0x03, 0x00, 0,
        9, 0x24, 0x03, kStreamOut, 0x01, 0x01, 0, kMicCapture, 0,
    });
    // clang-format on
    control[5] = Lo(control.size());
    control[6] = Hi(control.size());
    // Four interfaces follow: audio control, playback, capture and HID; the total length at bytes
    // 2 and 3 is patched at the end.
    std::vector<uint8_t> d = {9, 2, 0, 0, 4, 1, 0, 0x80, 50};
    const auto add = [&d](std::initializer_list<uint8_t> bytes) { d.insert(d.end(), bytes); };
    add({9, 4, 0, 0, 0, 1, 1, 0, 0});
    d.insert(d.end(), control.begin(), control.end());
    // playback: alt 1 is 48 kHz 16-bit stereo on an adaptive isochronous OUT endpoint
    add({9, 4, 1, 0, 0, 1, 2, 0, 0});
    add({9, 4, 1, 1, 1, 1, 2, 0, 0});
    add({7, 0x24, 0x01, kStreamIn, 1, 0x01, 0x00});
    add({11, 0x24, 0x02, 0x01, 2, 2, 16, 1, 0x80, 0xBB, 0x00});
    add({9, 5, kHeadsetPlaybackEndpoint, 0x09, 192, 0, 1, 0, 0});
    add({7, 0x25, 0x01, 0x01, 0, 0, 0});
    // capture: alt 1 is 48 kHz 16-bit mono on an asynchronous isochronous IN endpoint
    add({9, 4, 2, 0, 0, 1, 2, 0, 0});
    add({9, 4, 2, 1, 1, 1, 2, 0, 0});
    add({7, 0x24, 0x01, kStreamOut, 1, 0x01, 0x00});
    add({11, 0x24, 0x02, 0x01, 1, 2, 16, 1, 0x80, 0xBB, 0x00});
    add({9, 5, kHeadsetCaptureEndpoint, 0x05, 96, 0, 1, 0, 0});
    add({7, 0x25, 0x01, 0x01, 0, 0, 0});
    add({9, 4, kHeadsetHidInterface, 0, 1, 3, 0, 0, 0});
    add({9, 0x21, 0x11, 0x01, 0, 1, 0x22, Lo(hidReport_.size()), Hi(hidReport_.size())});
    add({7, 5, kHeadsetHidEndpoint, 0x03, 64, 0, 1});
    // Without side tone the whole is 9 + 9 + 71 + 52 + 52 + 25 = 218 bytes, with it 240.
    d[2] = Lo(d.size());
    d[3] = Hi(d.size());
    return d;
}

// Index 0 is the language table; other text goes out as UTF-16LE by pairing each ASCII byte with
// 0, so "R88H-0001" gives 2 + 18 = 20 bytes; any index above 2 gets that last text.
std::vector<uint8_t> UsbHeadsetModel::StringDescriptor(int index) {
    if (index == 0) return {4, 3, 0x09, 0x04};
    const char* text = index == 1 ? "VANTIRO kernel test" : index == 2 ? "R88 headset (USB/IP)" : "R88H-0001";
    std::vector<uint8_t> d = {0, 3};
    for (const char* c = text; *c != 0; ++c) d.insert(d.end(), {static_cast<uint8_t>(*c), 0});
    d[0] = Lo(d.size());
    return d;
}

// Standard requests go to Standard and class requests not for the HID interface to AudioClass;
// vendor and HID class requests get no reply. A reply longer than wLength (bytes 6 and 7) is cut
// to it.
std::optional<std::vector<uint8_t>> UsbHeadsetModel::Control(std::span<const uint8_t, 8> setup,
                                                             std::span<const uint8_t> outData) {
    std::optional<std::vector<uint8_t>> reply;
    const int type = setup[0] & 0x60;
    if (type == 0x00) reply = Standard(setup);
    if (type == 0x20 && !ForHidInterface(setup)) reply = AudioClass(setup, outData);
    const size_t length = static_cast<size_t>(setup[6] | setup[7] << 8);
    if (reply && reply->size() > length) reply->resize(length);
    return reply;
}

std::optional<std::vector<uint8_t>> UsbHeadsetModel::Standard(std::span<const uint8_t, 8> setup) {
    const uint8_t request = setup[1];
    const int value = setup[2] | setup[3] << 8, index = setup[4] | setup[5] << 8;
    std::lock_guard lock(mutex_);
    switch (request) {
        case 0x06: {  // GET_DESCRIPTOR
            const int kind = value >> 8, which = value & 0xff;
            if ((setup[0] & 0x1f) == 1) {  // to an interface: the HID report descriptor
                if (kind == 0x22 && index == kHeadsetHidInterface) return hidReport_;
                return std::nullopt;
            }
            if (kind == 1) return DeviceDescriptor();
            if (kind == 2) return ConfigurationDescriptor();
            if (kind == 3 && which <= 3) return StringDescriptor(which);
            return std::nullopt;  // a full-speed USB 1.1 device has no qualifier and no BOS
        }
        case 0x00:
            return std::vector<uint8_t>{0, 0};  // GET_STATUS
        case 0x08:
            return std::vector<uint8_t>{1};  // GET_CONFIGURATION
        // GET_INTERFACE echoes the alternate setting SET_INTERFACE stored for the same whole
        // wIndex.
        case 0x0A:
            return std::vector<uint8_t>{static_cast<uint8_t>(altSettings_[index])};
        case 0x0B:
            altSettings_[index] = value;
            return std::vector<uint8_t>{};
        default:
            return std::vector<uint8_t>{};  // SET_CONFIGURATION, CLEAR_FEATURE, SET_FEATURE
    }
}

std::optional<std::vector<uint8_t>> UsbHeadsetModel::AudioClass(std::span<const uint8_t, 8> setup,
                                                                std::span<const uint8_t> outData) {
    constexpr uint8_t kSetCur = 0x01, kGetCur = 0x81, kGetMin = 0x82, kGetMax = 0x83, kGetRes = 0x84;
    const uint8_t request = setup[1];
    const int value = setup[2] | setup[3] << 8, index = setup[4] | setup[5] << 8;
    const int selector = value >> 8;
    std::lock_guard lock(mutex_);
    // For an endpoint only selector 1, the sampling frequency, is served: SET_CUR stores three
    // little-endian bytes per wIndex, and every other request returns the stored rate, 48000 when
    // none was set.
    if ((setup[0] & 0x1f) == 2) {  // to an endpoint: its sampling frequency
        if (selector != 1) return std::nullopt;
        if (request == kSetCur) {
            if (outData.size() >= 3) sampleRates_[index] = outData[0] | outData[1] << 8 | outData[2] << 16;
            return std::vector<uint8_t>{};
        }
        const uint32_t rate = sampleRates_.count(index) != 0 ? sampleRates_[index] : 48000;
        return std::vector<uint8_t>{Lo(rate), Hi(rate), static_cast<uint8_t>(rate >> 16)};
    }
    const auto unit = units_.find(index >> 8);
    // The unit id is the high byte of wIndex and the channel the low byte of wValue; only channel
    // 0, the master, is served.
    if (unit == units_.end() || (value & 0xff) != 0) return std::nullopt;  // master channel only
    FeatureUnit& fu = unit->second;
    if (selector == 1) {  // mute
        if (request == kSetCur) {
            if (!outData.empty()) fu.mute = outData[0] != 0 ? 1 : 0;
            return std::vector<uint8_t>{};
        }
        if (request == kGetCur) return std::vector<uint8_t>{fu.mute};
        return std::nullopt;
    }
    if (selector != 2) return std::nullopt;  // volume
    switch (request) {
        // SET_CUR clamps to the unit's range: bytes 0x00 0x80 read as -32768 and land on the
        // speaker's Db(-60), -15360; fewer than two bytes leave the level unchanged.
        case kSetCur:
            if (outData.size() >= 2)
                fu.current = std::clamp(static_cast<int16_t>(outData[0] | outData[1] << 8), fu.min, fu.max);
            return std::vector<uint8_t>{};
        case kGetCur:
            return Le16(fu.current);
        case kGetMin:
            return Le16(fu.min);
        case kGetMax:
            return Le16(fu.max);
        case kGetRes:
            return Le16(fu.resolution);
        default:
            return std::nullopt;
    }
}

}  // namespace r88::kernel
