#pragma once
// The headset's sound library: a shared library of its own (<build>/SDK/ in the
// build tree, <libdir>/vantiro-r88/SDK/ installed) that the program loads with
// dlopen and whose C entry points it resolves by name. This header is all the
// program's binding needs: the record, the entry points as function pointer
// types, the property names, the result codes and the environment variables
// that steer the library (set them before the library is loaded).
//
// Every entry point returns 0 on success. Property values:
// - a set reads its value from the first 4 bytes of the value buffer: a 32-bit
//   integer, or a 32-bit float for the scalar volumes (0..1);
// - a get writes the value as NUL-terminated UTF-16 decimal text into the
//   value buffer: never more than 1024 bytes, 2048 bytes for the feature list
//   of "GetSupportFeature"; the scalar volumes come back as the float 0..1
//   ("0.375"), every other value as a whole number ("-12").
#include <cstddef>
#include <cstdint>

extern "C" {

// One sound device of the library's list, passed by value to PropertyControl.
struct SoundDeviceRecord {
    std::int32_t deviceId;
    std::int32_t deviceType;   // 1 playback (speaker), 2 capture (microphone)
    std::int32_t dataFlow;     // 0 playback, 1 capture
    std::int32_t deviceState;  // 1 active
};
static_assert(sizeof(SoundDeviceRecord) == 16);

// Called with (context, event) on one of the library's own threads; see
// kSoundEvent*. It must not call into the library: it hands the news over
// to its own thread and returns.
typedef void (*SoundEventCallback)(void* context, std::int32_t event);

typedef int (*ConfLibInitFn)();
// kSoundDeviceFailed when a value the library keeps could not be written.
typedef int (*ConfLibUnInitFn)();
typedef int (*CreateDeviceListFn)();
typedef int (*GetDeviceCountFn)(std::int32_t dataFlow, std::int32_t* count);
typedef int (*GetDeviceByIdFn)(std::int32_t dataFlow, std::int32_t index, SoundDeviceRecord* record);
// value: address of the value buffer's pointer; second: address of a second
// buffer's pointer, or null; set: 1 set, 0 get.
typedef int (*PropertyControlFn)(SoundDeviceRecord record, const char16_t* property, void** value,
                                 void** second, std::int32_t set);
typedef int (*RegisterCallbackFunctionFn)(SoundEventCallback callback, void* context);
typedef int (*ShowAsioPanelFn)();
typedef int (*PlayTestSoundFn)(SoundDeviceRecord record);
typedef int (*StopTestSoundFn)(SoundDeviceRecord record);
typedef int (*CloseTestSoundFn)(SoundDeviceRecord record);
// Not resolved by every program: the library's own set-up. Call before
// ConfLibInit; a value holds from the next ConfLibInit on, over the
// environment variable of the same meaning; a null value forgets it. See
// kSoundSetUp* below for the keys; another key is kSoundBadArgument.
typedef int (*ConfLibSetUpFn)(const char* key, const char* value);

}  // extern "C"

namespace r88 {

inline constexpr char kSoundLibraryFileName[] = "libr88sound.so";

// Entry point names, for dlsym.
inline constexpr const char* kSoundEntryPoints[] = {
    "ConfLibInit",   "ConfLibUnInit",   "CreateDeviceList",         "GetDeviceCount",
    "GetDeviceById", "PropertyControl", "RegisterCallbackFunction", "ShowAsioPanel",
    "PlayTestSound", "StopTestSound",   "CloseTestSound",
};

inline constexpr std::int32_t kSoundFlowPlayback = 0;
inline constexpr std::int32_t kSoundFlowCapture = 1;

// Sizes of the caller's buffers the library writes into.
inline constexpr std::size_t kSoundValueBufferBytes = 1024;
inline constexpr std::size_t kSoundFeatureBufferBytes = 2048;

// Result codes (0 is success).
inline constexpr int kSoundOk = 0;
inline constexpr int kSoundNotReady = 1;         // not initialised, or no device list yet
inline constexpr int kSoundBadArgument = 2;      // null pointer, bad data flow or index
inline constexpr int kSoundNoDevice = 3;         // the record names no device of the list
inline constexpr int kSoundUnknownProperty = 4;  // not a property of this record, or not in this direction
inline constexpr int kSoundBadValue = 5;         // outside the property's range
inline constexpr int kSoundDeviceFailed = 6;     // the card refused or failed the operation
inline constexpr int kSoundNoControl = 7;        // the card has no control for the property
inline constexpr int kSoundNotSupported = 8;     // test sounds, ASIO panel
// The record's card was unplugged or replaced (its control device answered
// that it is gone, or another card now has its number). Every call on the
// records of the list fails so until CreateDeviceList looks for the card again.
inline constexpr int kSoundCardGone = 9;

// Environment variables read by ConfLibInit.
// "emulated" selects the emulated headset; anything else the ALSA cards. The
// program sets it under --simulate only and removes it otherwise, so that a
// stray value never swaps the real card for the emulated one.
inline constexpr char kSoundBackendEnv[] = "VANTIRO_SOUND_BACKEND";
inline constexpr char kSoundBackendEmulated[] = "emulated";
// Folder of the per-unit state files. Unset: $XDG_STATE_HOME/vantiro-r88/
// (~/.local/state/vantiro-r88/) for the ALSA cards, memory only for the
// emulated headset.
inline constexpr char kSoundStateDirEnv[] = "VANTIRO_SOUND_STATE_DIR";
// USB ids of the headset's sound card, "vvvv:pppp" in hex, comma-separated.
// Only ALSA cards with one of these ids are listed; unset lists none.
inline constexpr char kSoundUsbIdsEnv[] = "VANTIRO_SOUND_USB_IDS";
// Emulated headset only: comma-separated property names whose set fails
// (kSoundDeviceFailed, nothing changes); "*" makes every set fail.
inline constexpr char kSoundFailSetEnv[] = "VANTIRO_SOUND_FAIL_SET";
// "pipewire": the equaliser is heard through a PipeWire stage while the
// library is in use; "off": it is only kept (a short-lived caller's stage
// would come and go with its process). Unset: "pipewire" for the system's
// ALSA cards, "off" for the emulated headset and for cards listed from
// another folder (kSoundSetUpCardListRoot).
inline constexpr char kSoundEqStageEnv[] = "VANTIRO_SOUND_EQ_STAGE";
inline constexpr char kSoundEqStagePipeWire[] = "pipewire";
inline constexpr char kSoundEqStageOff[] = "off";

// Keys of ConfLibSetUp (the entry point's name is kSoundSetUpEntryPoint).
inline constexpr char kSoundSetUpEntryPoint[] = "ConfLibSetUp";
// "emulated" or "alsa"; over kSoundBackendEnv. Tests choose the emulated card so.
inline constexpr char kSoundSetUpBackend[] = "backend";
// Over kSoundStateDirEnv, kSoundUsbIdsEnv and kSoundFailSetEnv.
inline constexpr char kSoundSetUpStateFolder[] = "state-folder";
inline constexpr char kSoundSetUpUsbIds[] = "usb-ids";
inline constexpr char kSoundSetUpFailSet[] = "fail-set";
// Where the ALSA cards are listed: the folder holding asound/cardN/ (usbid,
// id) in the layout of /proc, default "/proc"; and the folder holding
// class/sound/cardN/device in the layout of /sys, default "/sys" (the USB
// serial number and port path of a card come from there).
inline constexpr char kSoundSetUpCardListRoot[] = "card-list-root";
inline constexpr char kSoundSetUpDeviceRoot[] = "device-root";
// The control device name of card N: "{}" stands for N; default "hw:{}".
inline constexpr char kSoundSetUpControlName[] = "control-name";
// Milliseconds from the last change of a kept setting to the state file's
// write, default 2000 (the file is also written at ConfLibUnInit, when the
// list is made again and when the library is unloaded).
inline constexpr char kSoundSetUpSaveDelayMs[] = "save-delay-ms";
// Over kSoundEqStageEnv.
inline constexpr char kSoundSetUpEqStage[] = "eq-stage";
inline constexpr int kSoundDefaultSaveDelayMs = 2000;

// Property names.
inline constexpr char16_t kPropGetSupportFeature[] = u"GetSupportFeature";
inline constexpr char16_t kPropGetMaxVol[] = u"GetMaxVol";
inline constexpr char16_t kPropGetMinVol[] = u"GetMinVol";
inline constexpr char16_t kPropGetVolStep[] = u"GetVolStep";
inline constexpr char16_t kPropVolumeControl[] = u"VolumeControl";
inline constexpr char16_t kPropVolumeScalarControl[] = u"VolumeScalarControl";
inline constexpr char16_t kPropMuteControl[] = u"MuteControl";
inline constexpr char16_t kPropGetAAMaxVol[] = u"GetAAMaxVol";
inline constexpr char16_t kPropGetAAMinVol[] = u"GetAAMinVol";
inline constexpr char16_t kPropGetAAVolStep[] = u"GetAAVolStep";
inline constexpr char16_t kPropAAVolumeControl[] = u"AAVolumeControl";
inline constexpr char16_t kPropAAVolumeScalarControl[] = u"AAVolumeScalarControl";
inline constexpr char16_t kPropAAMuteControl[] = u"AAMuteControl";
inline constexpr char16_t kPropEnableMagicVoice[] = u"Enable_MAGICVOICE";
inline constexpr char16_t kPropEnableMicEcho[] = u"Enable_MICECHO";
inline constexpr char16_t kPropMagicVoiceSelection[] = u"MagicVoice_Selection";
inline constexpr char16_t kPropEnableEqGfx[] = u"Enable_EQ_GFX";
// "EQ_Slider1" … "EQ_Slider10": this prefix and the band number 1..10.
inline constexpr char16_t kPropEqSliderPrefix[] = u"EQ_Slider";
inline constexpr char16_t kPropEnableRfxGfx[] = u"Enable_RFX_GFX";
inline constexpr char16_t kPropRfxEnvironment[] = u"RFX_ENVIRONMENT";
inline constexpr char16_t kPropRfxRoomSize[] = u"RFX_ROOMSIZE";
// Takes in the second buffer three 32-bit values {4, -1, 0}: 4 selects the
// surround's on/off (the only setting offered); without a second buffer the
// on/off is meant too.
inline constexpr char16_t kPropVirtualSurroundEffectControl[] = u"VirtualSurroundEffectControl";
inline constexpr std::int32_t kSurroundEnableSelector = 4;
inline constexpr char16_t kPropEnableEncLfx[] = u"Enable_ENC_LFX";
inline constexpr char16_t kPropEncSelfCalib[] = u"ENC_SELFCALIB";

// "GetSupportFeature" answers seven comma-separated whole numbers:
// 0 the library's property set (1), 1 microphone volume on the card (0/1),
// 2 microphone mute on the card (0/1), 3 monitoring on the card (0/1),
// 4 equaliser bands (10 on playback, 0 on capture), 5 voice presets (4 on
// capture, 0 on playback), 6 settings kept across restarts (0/1).
inline constexpr int kSoundFeatureCount = 7;

// Get only, playback record: 1 while the equaliser is heard (the sound
// server runs the library's stage in front of the headset), 0 while its
// settings are only kept.
inline constexpr char16_t kPropEqualiserHeard[] = u"EqualiserHeard";
// Events of the callback: "EqualiserHeard" may have changed.
inline constexpr std::int32_t kSoundEventEqualiser = 1;

}  // namespace r88
