// An ALSA control plugin for the tests: a user-space "card" with the mixer
// controls of a USB headset (microphone capture level and switch, microphone
// playback level and switch as side-tone, speaker level and switch), so that
// the real snd_mixer code runs without a sound card. Loaded by ALSA from a
// test configuration:
//
//     ctl.r88test { type r88test }
//     ctl.r88plain { type r88test sidetone false }   (a card without side-tone)
//     ctl_type.r88test { lib "<path of this library>" }
//
// While the file named by R88_TEST_CTL_FAIL exists writes fail with -EIO;
// while the one named by R88_TEST_CTL_GONE exists the card is unplugged:
// opening it and every call on an open handle answer -ENODEV; while the one
// named by R88_TEST_CTL_GARBAGE exists reads answer values outside the
// controls' ranges. Values live in this library's memory, shared by every
// handle opened in the process, and start from the defaults below at load time.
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

bool FileNamedBy(const char* variable) {
    const char* path = std::getenv(variable);
    return path != nullptr && ::access(path, F_OK) == 0;
}

bool WritesFail() {
    return FileNamedBy("R88_TEST_CTL_FAIL");
}

bool Unplugged() {
    return FileNamedBy("R88_TEST_CTL_GONE");
}

bool AnswersGarbage() {
    return FileNamedBy("R88_TEST_CTL_GARBAGE");
}

// One open handle: the controls it shows (all, or all but the side-tone's).
struct Handle {
    snd_ctl_ext_t ext{};
    int shown[kCount] = {};
    int count = 0;
};

Handle* Of(snd_ctl_ext_t* ext) {
    return static_cast<Handle*>(ext->private_data);
}

void Close(snd_ctl_ext_t* ext) {
    ::close(ext->poll_fd);
    delete Of(ext);
}

int ElemCount(snd_ctl_ext_t* ext) {
    return Of(ext)->count;
}

int ElemList(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id) {
    const Handle* h = Of(ext);
    if (offset >= static_cast<unsigned int>(h->count)) return -EINVAL;
    const Control& c = g_controls[h->shown[offset]];
    snd_ctl_elem_id_set_interface(id, c.iface);
    snd_ctl_elem_id_set_name(id, c.name);
    return 0;
}

snd_ctl_ext_key_t FindElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id) {
    const Handle* h = Of(ext);
    const char* name = snd_ctl_elem_id_get_name(id);
    for (int i = 0; i < h->count; ++i) {
        if (std::strcmp(name, g_controls[h->shown[i]].name) == 0)
            return static_cast<snd_ctl_ext_key_t>(h->shown[i]);
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int GetAttribute(snd_ctl_ext_t*, snd_ctl_ext_key_t key, int* type, unsigned int* acc, unsigned int* count) {
    if (key >= kCount) return -EINVAL;
    if (Unplugged()) return -ENODEV;
    *type = g_controls[key].boolean ? SND_CTL_ELEM_TYPE_BOOLEAN : SND_CTL_ELEM_TYPE_INTEGER;
    *acc = SND_CTL_EXT_ACCESS_READWRITE;
    *count = 1;
    return 0;
}

int GetIntegerInfo(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* min, long* max, long* step) {
    if (key >= kCount) return -EINVAL;
    if (Unplugged()) return -ENODEV;
    *min = g_controls[key].min;
    *max = g_controls[key].max;
    *step = 1;
    return 0;
}

int ReadInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* value) {
    if (key >= kCount) return -EINVAL;
    if (Unplugged()) return -ENODEV;
    *value = AnswersGarbage() ? g_controls[key].max + 1000 : g_controls[key].value;
    return 0;
}

int WriteInteger(snd_ctl_ext_t*, snd_ctl_ext_key_t key, long* value) {
    if (key >= kCount) return -EINVAL;
    if (Unplugged()) return -ENODEV;
    if (WritesFail()) return -EIO;
    if (*value < g_controls[key].min || *value > g_controls[key].max) return -EINVAL;
    const bool changed = g_controls[key].value != *value;
    g_controls[key].value = *value;
    return changed ? 1 : 0;
}

int ReadEvent(snd_ctl_ext_t*, snd_ctl_elem_id_t*, unsigned int*) {
    return Unplugged() ? -ENODEV : -EAGAIN;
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
    if (Unplugged()) return -ENODEV;
    bool sidetone = true;
    snd_config_iterator_t i;
    snd_config_iterator_t next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* item = snd_config_iterator_entry(i);
        const char* key = nullptr;
        if (snd_config_get_id(item, &key) < 0) continue;
        if (std::strcmp(key, "sidetone") == 0) {
            const int on = snd_config_get_bool(item);
            if (on < 0) return on;
            sidetone = on != 0;
        }
    }
    auto* handle = new Handle;
    for (int c = 0; c < kCount; ++c) {
        if (!sidetone && std::strncmp(g_controls[c].name, "Mic Playback", 12) == 0) continue;
        handle->shown[handle->count++] = c;
    }
    snd_ctl_ext_t* ext = &handle->ext;
    ext->private_data = handle;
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
        delete handle;
        return rc;
    }
    *handlep = ext->handle;
    return 0;
}

SND_CTL_PLUGIN_SYMBOL(r88test)

}  // extern "C"
