// An ALSA control plugin for the tests: a user-space "card" with the mixer
// controls of a USB headset (microphone capture level and switch, microphone
// playback level and switch as side-tone, speaker level and switch), so that
// the real snd_mixer code runs without a sound card. Loaded by ALSA from a
// test configuration:
//
//     ctl.r88test { type r88test }
//     ctl_type.r88test { lib "<path of this library>" }
//
// Writes fail with -EIO while the file named by R88_TEST_CTL_FAIL exists.
// Values live in this library's memory, shared by every handle opened in the
// process, and start from the defaults below at load time.
#include <alsa/asoundlib.h>
#include <alsa/control_external.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

struct Control {
    const char* name;
    snd_ctl_elem_iface_t iface;
    bool boolean;
    long min;
    long max;
    long value;
};

Control g_controls[] = {
    {"Mic Capture Volume", SND_CTL_ELEM_IFACE_MIXER, false, 0, 35, 20},
    {"Mic Capture Switch", SND_CTL_ELEM_IFACE_MIXER, true, 0, 1, 1},
    {"Mic Playback Volume", SND_CTL_ELEM_IFACE_MIXER, false, 0, 24, 6},
    {"Mic Playback Switch", SND_CTL_ELEM_IFACE_MIXER, true, 0, 1, 0},
    {"Speaker Playback Volume", SND_CTL_ELEM_IFACE_MIXER, false, 0, 151, 100},
    {"Speaker Playback Switch", SND_CTL_ELEM_IFACE_MIXER, true, 0, 1, 1},
};
constexpr int kCount = sizeof g_controls / sizeof g_controls[0];

bool WritesFail() {
    const char* path = std::getenv("R88_TEST_CTL_FAIL");
    return path != nullptr && ::access(path, F_OK) == 0;
}

void Close(snd_ctl_ext_t* ext) {
    ::close(ext->poll_fd);
    delete ext;
}

int ElemCount(snd_ctl_ext_t*) {
    return kCount;
}

int ElemList(snd_ctl_ext_t*, unsigned int offset, snd_ctl_elem_id_t* id) {
    if (offset >= kCount) return -EINVAL;
    snd_ctl_elem_id_set_interface(id, g_controls[offset].iface);
    snd_ctl_elem_id_set_name(id, g_controls[offset].name);
    return 0;
}

snd_ctl_ext_key_t FindElem(snd_ctl_ext_t*, const snd_ctl_elem_id_t* id) {
    const char* name = snd_ctl_elem_id_get_name(id);
    for (int i = 0; i < kCount; ++i) {
        if (std::strcmp(name, g_controls[i].name) == 0) return static_cast<snd_ctl_ext_key_t>(i);
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t*, snd_ctl_ext_key_t key, int* type, unsigned int* acc, unsigned int* count) {
    if (key >= kCount) return -EINVAL;
    *type = g_controls[key].boolean ? SND_CTL_ELEM_TYPE_BOOLEAN : SND_CTL_ELEM_TYPE_INTEGER;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = 1;
    return 0;
}

int GetIntegerInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* min, long* max, long* step) {
    if (key >= kCount) return -EINVAL;
    *min = g_controls[key].min;
    *max = g_controls[key].max;
    *step = 1;
    return 0;
}

int ReadInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* value) {
    if (key >= kCount) return -EINVAL;
    *value = g_controls[key].value;
    return 0;
}

int WriteInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* value) {
    if (key >= kCount) return -EINVAL;
    if (WritesFail()) return -EIO;
    if (*value < g_controls[key].min || *value > g_controls[key].max) return -EINVAL;
    const bool changed = g_controls[key].value != *value;
    g_controls[key].value = *value;
    return changed ? 1 : 0;
}

int ReadEvent(snd_ctl_ext_t*, snd_ctl_elem_id_t*, unsigned int*) {
    return -EAGAIN;
}

void SubscribeEvents(snd_ctl_ext_t*, int) {}

const snd_ctl_ext_callback_t kCallbacks = [] {
    snd_ctl_ext_callback_t c{};
    c.close = Close;
    c.elem_count = ElemCount;
    c.elem_list = ElemList;
    c.find_elem = FindElem;
    c.get_attribute = GetAttribute;
    c.get_integer_info = GetIntegerInfo;
    c.read_integer = ReadInteger;
    c.write_integer = WriteInteger;
    c.read_event = ReadEvent;
    c.subscribe_events = SubscribeEvents;
    return c;
}();

}  // namespace

extern "C" {

SND_CTL_PLUGIN_DEFINE_FUNC(r88test) {
    (void)root;
    (void)conf;
    auto* ext = new snd_ctl_ext_t{};
    ext->version = SND_CTL_EXT_VERSION;
    ext->card_idx = 0;
    std::strcpy(ext->id, "R88Test");
    std::strcpy(ext->driver, "r88test");
    std::strcpy(ext->name, "R88 test headset");
    std::strcpy(ext->longname, "R88 test headset");
    std::strcpy(ext->mixername, "R88 test headset");
    // Nothing ever arrives on it; snd_mixer_handle_events needs one to ask.
    ext->poll_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ext->callback = &kCallbacks;
    const int rc = snd_ctl_ext_create(ext, name, mode);
    if (rc < 0) {
        ::close(ext->poll_fd);
        delete ext;
        return rc;
    }
    *handlep = ext->handle;
    return 0;
}

SND_CTL_PLUGIN_SYMBOL(r88test)

}  // extern "C"
