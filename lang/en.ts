<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>texts</name>
    <message id="app_title">
        <source>VANTIRO R88</source>
        <translation>VANTIRO R88</translation>
    </message>
    <message id="tip_skin">
        <source>Background skin</source>
        <translation>Background skin</translation>
    </message>
    <message id="tip_gamemode">
        <source>Game mode</source>
        <translation>Game mode</translation>
    </message>
    <message id="tip_cloud">
        <source>Shared profiles</source>
        <translation>Shared profiles</translation>
    </message>
    <message id="tip_smarteyes">
        <source>Eye care</source>
        <translation>Eye care</translation>
    </message>
    <message id="tip_settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="tip_minimise">
        <source>Minimise</source>
        <translation>Minimise</translation>
    </message>
    <message id="tip_maximise">
        <source>Maximise</source>
        <translation>Maximise</translation>
    </message>
    <message id="tip_restore">
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message id="tip_close">
        <source>Close to the tray</source>
        <translation>Close to the tray</translation>
    </message>
    <message id="device_list_title">
        <source>Devices</source>
        <translation>Devices</translation>
    </message>
    <message id="tip_light_control">
        <source>Whether this program drives the device lighting</source>
        <translation>Whether this program drives the device lighting</translation>
    </message>
    <message id="no_device_title">
        <source>No device connected</source>
        <translation>No device connected</translation>
    </message>
    <message id="no_device_text">
        <source>Plug in a supported keyboard, mouse, mouse pad or headset. It appears here as soon as it is detected.</source>
        <translation>Plug in a supported keyboard, mouse, mouse pad or headset. It appears here as soon as it is detected.</translation>
    </message>
    <message id="nodevice_ok">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="update_found_text">
        <source>A new version is available.</source>
        <translation>A new version is available.</translation>
    </message>
    <message id="update_ok">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="update_cancel">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="update_running_text">
        <source>Updating…</source>
        <translation>Updating…</translation>
    </message>
    <message id="update_retry">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <message id="update_finish">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="update_no_close_text">
        <source>Do not unplug the device or close the program while it updates.</source>
        <translation>Do not unplug the device or close the program while it updates.</translation>
    </message>
    <message id="update_close">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="message_title">
        <source>Notice</source>
        <translation>Notice</translation>
    </message>
    <message id="msg_confirm">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="msg_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="device_not_answering">
        <source>Not answering</source>
        <translation>Not answering</translation>
    </message>
    <message id="profile_not_written">
        <source>Not yet written to the device</source>
        <translation>Not yet written to the device</translation>
    </message>
    <message id="mouse_dpi_unknown">
        <source>The mouse has not told its DPI steps yet: the DPI settings wait for it</source>
        <translation>鼠标尚未报告其 DPI 档位：DPI 设置需等待鼠标响应</translation>
    </message>
    <message id="mouse_keys_not_written">
        <source>The buttons were not written to the mouse; save them again when it answers</source>
        <translation>按键未写入鼠标；鼠标响应后请再次保存</translation>
    </message>
    <message id="mouse_settings_not_written">
        <source>The settings were not written to the mouse</source>
        <translation>设置未写入鼠标</translation>
    </message>
    <message id="mouse_option_refused">
        <source>The profile's polling rate or lift-off height is not one the mouse has; the settings were not sent</source>
        <translation>配置中的回报率或静默高度不是鼠标支持的值，设置未发送</translation>
    </message>
    <message id="keyboard_too_many_slots">
        <source>The keyboard reports %1 key slots, more than a key block can hold; no key was written</source>
        <translation>The keyboard reports %1 key slots, more than a key block can hold; no key was written</translation>
    </message>
    <message id="profile_title">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="profile_rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="tip_profile_rename">
        <source>Rename the profile</source>
        <translation>Rename the profile</translation>
    </message>
    <message id="tip_profile_add">
        <source>New profile</source>
        <translation>New profile</translation>
    </message>
    <message id="tip_profile_delete">
        <source>Delete the profile</source>
        <translation>Delete the profile</translation>
    </message>
    <message id="profile_copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="tip_profile_copy">
        <source>Copy the profile</source>
        <translation>Copy the profile</translation>
    </message>
    <message id="profile_import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="tip_profile_import">
        <source>Import a profile file</source>
        <translation>Import a profile file</translation>
    </message>
    <message id="profile_export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="tip_profile_export">
        <source>Export the profile to a file</source>
        <translation>Export the profile to a file</translation>
    </message>
    <message id="profile_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="tip_profile_reset">
        <source>Reset the profile to its factory settings</source>
        <translation>Reset the profile to its factory settings</translation>
    </message>
    <message id="device_default">
        <source>Restore defaults</source>
        <translation>Restore defaults</translation>
    </message>
    <message id="tip_device_default">
        <source>Restore the device to its factory settings</source>
        <translation>Restore the device to its factory settings</translation>
    </message>
    <message id="tip_profile_spread">
        <source>Show or hide the profile list</source>
        <translation>Show or hide the profile list</translation>
    </message>
    <message id="panel_lighting">
        <source>Lighting</source>
        <translation>Lighting</translation>
    </message>
    <message id="panel_voice">
        <source>Equaliser and microphone</source>
        <translation>Equaliser and microphone</translation>
    </message>
    <message id="panel_magic">
        <source>Voice changer</source>
        <translation>Voice changer</translation>
    </message>
    <message id="panel_keyset">
        <source>Key assignment</source>
        <translation>Key assignment</translation>
    </message>
    <message id="panel_macro">
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message id="panel_shoot">
        <source>Shooting assist</source>
        <translation>Shooting assist</translation>
    </message>
    <message id="menu_exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="message_text_4">
        <source>Delete this macro?</source>
        <translation>Delete this macro?</translation>
    </message>
    <message id="message_text_5">
        <source>This name cannot be used. Choose another one.</source>
        <translation>This name cannot be used. Choose another one.</translation>
    </message>
    <message id="message_text_6">
        <source>At least one key must keep the left mouse button.</source>
        <translation>At least one key must keep the left mouse button.</translation>
    </message>
    <message id="message_text_7">
        <source>Writing the macros to the device failed.</source>
        <translation>Writing the macros to the device failed.</translation>
    </message>
    <message id="message_text_9">
        <source>This profile file belongs to another kind of device.</source>
        <translation>This profile file belongs to another kind of device.</translation>
    </message>
    <message id="message_text_16">
        <source>The macros do not fit in the device's memory: %d events too many.</source>
        <translation>The macros do not fit in the device's memory: %d events too many.</translation>
    </message>
    <message id="message_text_22">
        <source>Restore the factory settings? Your changes will be lost.</source>
        <translation>Restore the factory settings? Your changes will be lost.</translation>
    </message>
    <message id="profile_delete_confirm">
        <source>Delete the profile “%1”? Its file is removed and cannot be restored.</source>
        <translation>Delete the profile “%1”? Its file is removed and cannot be restored.</translation>
    </message>
    <message id="profile_reset_confirm">
        <source>Reset the profile “%1” to the factory settings? Everything in it goes back to the factory values; your other profiles stay as they are.</source>
        <translation>Reset the profile “%1” to the factory settings? Everything in it goes back to the factory values; your other profiles stay as they are.</translation>
    </message>
    <message id="device_defaults_confirm">
        <source>Restore the device to its factory settings? The device gets its factory settings back and the profile in use takes them too; your macros and other profiles are kept.</source>
        <translation>Restore the device to its factory settings? The device gets its factory settings back and the profile in use takes them too; your macros and other profiles are kept.</translation>
    </message>
    <message id="profile_delete_last">
        <source>The last profile cannot be deleted: a device always keeps one.</source>
        <translation>The last profile cannot be deleted: a device always keeps one.</translation>
    </message>
    <message id="profile_name_empty">
        <source>Type a name for the profile first.</source>
        <translation>Type a name for the profile first.</translation>
    </message>
    <message id="profile_import_not_profile">
        <source>This file is not a profile of this program, or it cannot be read. Nothing was imported.</source>
        <translation>This file is not a profile of this program, or it cannot be read. Nothing was imported.</translation>
    </message>
    <message id="profile_export_failed">
        <source>The profile could not be exported to %1.</source>
        <translation>The profile could not be exported to %1.</translation>
    </message>
    <message id="profile_exported">
        <source>Profile exported to %1</source>
        <translation>Profile exported to %1</translation>
    </message>
    <message id="keys_saved_to_device">
        <source>Saved to the device.</source>
        <translation>Saved to the device.</translation>
    </message>
    <message id="keyset_macro_missing">
        <source>Choose a macro for this key first. If the list is empty, record a macro on the Macros tab.</source>
        <translation>Choose a macro for this key first. If the list is empty, record a macro on the Macros tab.</translation>
    </message>
    <message id="macro_saved">
        <source>Macro saved.</source>
        <translation>Macro saved.</translation>
    </message>
    <message id="macro_exported">
        <source>Macro exported to %s</source>
        <translation>Macro exported to %s</translation>
    </message>
    <message id="macro_export_failed">
        <source>The macro could not be exported to %s.</source>
        <translation>The macro could not be exported to %s.</translation>
    </message>
    <message id="tip_profile_combo">
        <source>Choose the profile of the device</source>
        <translation>Choose the profile of the device</translation>
    </message>
    <message id="tip_profile_name">
        <source>Name of the profile</source>
        <translation>Name of the profile</translation>
    </message>
    <message id="tab_lighting">
        <source>Lighting</source>
        <translation>Lighting</translation>
    </message>
    <message id="tab_keys">
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message id="tab_macros">
        <source>Macros</source>
        <translation>Macros</translation>
    </message>
    <message id="tab_system">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="tab_pointer">
        <source>Pointer</source>
        <translation>Pointer</translation>
    </message>
    <message id="tab_voice">
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message id="tab_magic">
        <source>Voice changer</source>
        <translation>Voice changer</translation>
    </message>
    <message id="tip_device_select">
        <source>Show this device</source>
        <translation>Show this device</translation>
    </message>
    <message id="tip_device_synchro">
        <source>Lit by “Sync all devices”; changing this device’s lighting ends it</source>
        <translation>Lit by “Sync all devices”; changing this device’s lighting ends it</translation>
    </message>
    <message id="tip_power_wireless">
        <source>Connected wirelessly</source>
        <translation>Connected wirelessly</translation>
    </message>
    <message id="panel_pointer">
        <source>Pointer</source>
        <translation>Pointer</translation>
    </message>
    <message id="panel_keyboard_system">
        <source>Keyboard settings</source>
        <translation>Keyboard settings</translation>
    </message>
    <message id="panel_mouse_system">
        <source>Mouse settings</source>
        <translation>Mouse settings</translation>
    </message>
    <message id="Phone_type_iphone">
        <source>iPhone on the charger</source>
        <translation>iPhone on the charger</translation>
    </message>
    <message id="Phone_type_samsung">
        <source>Samsung phone on the charger</source>
        <translation>Samsung phone on the charger</translation>
    </message>
    <message id="Phone_type_other">
        <source>Phone on the charger</source>
        <translation>Phone on the charger</translation>
    </message>
    <message id="Phone_type_no_device">
        <source>No phone on the charger</source>
        <translation>No phone on the charger</translation>
    </message>
    <message id="light_effect_kb_0">
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message id="light_effect_kb_1">
        <source>Sweep</source>
        <translation>Sweep</translation>
    </message>
    <message id="light_effect_kb_2">
        <source>Snake</source>
        <translation>Snake</translation>
    </message>
    <message id="light_effect_kb_3">
        <source>Spectrum cycle</source>
        <translation>Spectrum cycle</translation>
    </message>
    <message id="light_effect_kb_4">
        <source>Breathing</source>
        <translation>Breathing</translation>
    </message>
    <message id="light_effect_kb_5">
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message id="light_effect_kb_6">
        <source>Reactive</source>
        <translation>Reactive</translation>
    </message>
    <message id="light_effect_kb_7">
        <source>Ripple</source>
        <translation>Ripple</translation>
    </message>
    <message id="light_effect_kb_8">
        <source>Row splash</source>
        <translation>Row splash</translation>
    </message>
    <message id="light_effect_kb_9">
        <source>Sparkle</source>
        <translation>Sparkle</translation>
    </message>
    <message id="light_effect_kb_10">
        <source>Rainbow keys</source>
        <translation>Rainbow keys</translation>
    </message>
    <message id="light_effect_kb_11">
        <source>Row wave</source>
        <translation>Row wave</translation>
    </message>
    <message id="light_effect_kb_12">
        <source>Centre sweep</source>
        <translation>Centre sweep</translation>
    </message>
    <message id="light_effect_kb_13">
        <source>Showcase</source>
        <translation>Showcase</translation>
    </message>
    <message id="light_effect_kb_14">
        <source>Twinkle</source>
        <translation>Twinkle</translation>
    </message>
    <message id="light_effect_kb_15">
        <source>Edge sweep</source>
        <translation>Edge sweep</translation>
    </message>
    <message id="light_effect_kb_16">
        <source>Soft light</source>
        <translation>Soft light</translation>
    </message>
    <message id="light_effect_kb_17">
        <source>Ring rainbow</source>
        <translation>Ring rainbow</translation>
    </message>
    <message id="light_effect_kb_25">
        <source>Column bloom</source>
        <translation>Column bloom</translation>
    </message>
    <message id="light_effect_kb_27">
        <source>Custom lighting</source>
        <translation>Custom lighting</translation>
    </message>
    <message id="light_effect_kb_28">
        <source>Snake trail</source>
        <translation>Snake trail</translation>
    </message>
    <message id="light_effect_kb_30">
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message id="light_effect_kb_31">
        <source>Path burst</source>
        <translation>Path burst</translation>
    </message>
    <message id="light_effect_kb_32">
        <source>Fade</source>
        <translation>Fade</translation>
    </message>
    <message id="light_effect_kb_34">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="light_effect_kb_35">
        <source>Four-colour breathing</source>
        <translation>Four-colour breathing</translation>
    </message>
    <message id="light_effect_kb_36">
        <source>Four-colour flash</source>
        <translation>Four-colour flash</translation>
    </message>
    <message id="light_effect_sequence">
        <source>User light sequence</source>
        <translation>User light sequence</translation>
    </message>
    <message id="light_effect_mouse_0">
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message id="light_effect_mouse_1">
        <source>Spectrum cycle</source>
        <translation>Spectrum cycle</translation>
    </message>
    <message id="light_effect_mouse_2">
        <source>Four-colour breathing</source>
        <translation>Four-colour breathing</translation>
    </message>
    <message id="light_effect_mouse_3">
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message id="light_effect_mouse_4">
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message id="light_effect_mouse_5">
        <source>Four-colour flash</source>
        <translation>Four-colour flash</translation>
    </message>
    <message id="light_effect_mouse_6">
        <source>Breathing</source>
        <translation>Breathing</translation>
    </message>
    <message id="light_effect_mouse_7">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="light_effect_mouse_8">
        <source>Trail</source>
        <translation>Trail</translation>
    </message>
    <message id="light_effect_pad_0">
        <source>Wave</source>
        <translation>Wave</translation>
    </message>
    <message id="light_effect_pad_1">
        <source>Spectrum cycle</source>
        <translation>Spectrum cycle</translation>
    </message>
    <message id="light_effect_pad_2">
        <source>Breathing</source>
        <translation>Breathing</translation>
    </message>
    <message id="light_effect_pad_3">
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message id="light_effect_pad_4">
        <source>Flash</source>
        <translation>Flash</translation>
    </message>
    <message id="light_effect_pad_6">
        <source>Trail</source>
        <translation>Trail</translation>
    </message>
    <message id="light_effect_pad_7">
        <source>Group trail</source>
        <translation>Group trail</translation>
    </message>
    <message id="light_effect_pad_8">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="light_area_keys">
        <source>Keys</source>
        <translation>Keys</translation>
    </message>
    <message id="light_area_wheel">
        <source>Wheel</source>
        <translation>Wheel</translation>
    </message>
    <message id="light_area_logo">
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message id="light_area_rear">
        <source>Rear strip</source>
        <translation>Rear strip</translation>
    </message>
    <message id="light_area_edge">
        <source>Edge</source>
        <translation>Edge</translation>
    </message>
    <message id="light_area_left_cup">
        <source>Left ear cup</source>
        <translation>Left ear cup</translation>
    </message>
    <message id="light_area_right_cup">
        <source>Right ear cup</source>
        <translation>Right ear cup</translation>
    </message>
    <message id="light_effect_title">
        <source>Effect</source>
        <translation>Effect</translation>
    </message>
    <message id="light_custom_title">
        <source>Custom group</source>
        <translation>Custom group</translation>
    </message>
    <message id="light_brightness">
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message id="light_speed">
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message id="light_direction">
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message id="light_dir_left">
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message id="light_dir_right">
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message id="light_multicolor">
        <source>Multicolour</source>
        <translation>Multicolour</translation>
    </message>
    <message id="light_colour">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="light_colour_current">
        <source>Current colour</source>
        <translation>Current colour</translation>
    </message>
    <message id="light_pallet_tip">
        <source>Click or drag to pick a colour</source>
        <translation>Click or drag to pick a colour</translation>
    </message>
    <message id="light_swatch_tip">
        <source>Preset colour</source>
        <translation>Preset colour</translation>
    </message>
    <message id="light_same_mode">
        <source>Sync all devices</source>
        <translation>Sync all devices</translation>
    </message>
    <message id="Light_Set">
        <source>Light settings</source>
        <translation>Light settings</translation>
    </message>
    <message id="Overall_Light_Set">
        <source>Overall lighting: </source>
        <translation>Overall lighting: </translation>
    </message>
    <message id="set_title">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="set_launch_app">
        <source>Start with the desktop session</source>
        <translation>Start with the desktop session</translation>
    </message>
    <message id="set_language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="GetUpdateInfoText">
        <source>Checking for updates…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message id="HaveUpdateInfoText">
        <source>Updates are available.</source>
        <translation>Updates are available.</translation>
    </message>
    <message id="NoUpdateInfoText">
        <source>No update information is available.</source>
        <translation>No update information is available.</translation>
    </message>
    <message id="ISUpdateINGText">
        <source>Downloading updates…</source>
        <translation>Downloading updates…</translation>
    </message>
    <message id="UpdateIsLastText">
        <source>Everything is up to date. Last checked: </source>
        <translation>Everything is up to date. Last checked: </translation>
    </message>
    <message id="UpdateUrlNotHttpsText">
        <source>The update server address must start with https://; no check was made.</source>
        <translation>The update server address must start with https://; no check was made.</translation>
    </message>
    <message id="update_col_name">
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message id="update_col_current">
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message id="update_col_new">
        <source>Available</source>
        <translation>Available</translation>
    </message>
    <message id="set_update_btn">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="set_later_btn">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="set_update_confirm">
        <source>Download the ticked updates now?</source>
        <translation>Download the ticked updates now?</translation>
    </message>
    <message id="FirmwareDownloadedText">
        <source>Downloaded, not installed: saved to %1</source>
        <translation>Downloaded, not installed: saved to %1</translation>
    </message>
    <message id="PackageHandedOverText">
        <source>Handed to the installer</source>
        <translation>Handed to the installer</translation>
    </message>
    <message id="PackageNotOpenedText">
        <source>No program could open the package; it is in %1</source>
        <translation>No program could open the package; it is in %1</translation>
    </message>
    <message id="UpdateServiceUnreachableText">
        <source>Could not ask the update service.</source>
        <translation>Could not ask the update service.</translation>
    </message>
    <message id="UpdateSomeUncheckedText">
        <source>Some items could not be checked; the others are up to date.</source>
        <translation>Some items could not be checked; the others are up to date.</translation>
    </message>
    <message id="HaveUpdateSomeUncheckedText">
        <source>Updates are available; some items could not be checked.</source>
        <translation>Updates are available; some items could not be checked.</translation>
    </message>
    <message id="UpdateServerNotSetText">
        <source>No update server is set. Put its address as UpdateServerUrl in settings.ini (%1).</source>
        <translation>No update server is set. Put its address as UpdateServerUrl in settings.ini (%1).</translation>
    </message>
    <message id="UpdateCancelBtnText">
        <source>Cancel download</source>
        <translation>Cancel download</translation>
    </message>
    <message id="DownloadCancelledText">
        <source>Download cancelled; nothing was kept.</source>
        <translation>Download cancelled; nothing was kept.</translation>
    </message>
    <message id="UpdateCloseAskText">
        <source>An update is being downloaded. Stop the download and close?</source>
        <translation>An update is being downloaded. Stop the download and close?</translation>
    </message>
    <message id="keyset_select_hint">
        <source>Click a key on the picture to choose what it does.</source>
        <translation>Click a key on the picture to choose what it does.</translation>
    </message>
    <message id="keyset_function_label">
        <source>Function</source>
        <translation>Function</translation>
    </message>
    <message id="keyset_default_text">
        <source>The key does what it did when it left the factory.</source>
        <translation>The key does what it did when it left the factory.</translation>
    </message>
    <message id="keyset_mousekey_label">
        <source>Mouse button</source>
        <translation>Mouse button</translation>
    </message>
    <message id="keyset_direction_label">
        <source>Direction</source>
        <translation>Direction</translation>
    </message>
    <message id="keyset_count_label">
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message id="keyset_count_tip">
        <source>How many steps one press sends (0-127)</source>
        <translation>How many steps one press sends (0-127)</translation>
    </message>
    <message id="keyset_delay_label">
        <source>Delay</source>
        <translation>Delay</translation>
    </message>
    <message id="keyset_speed_label">
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message id="keyset_nibble_tip">
        <source>A number from 0 to 15</source>
        <translation>A number from 0 to 15</translation>
    </message>
    <message id="keyset_mousedpi_label">
        <source>DPI action</source>
        <translation>DPI action</translation>
    </message>
    <message id="keyset_fire_interval_label">
        <source>Interval</source>
        <translation>Interval</translation>
    </message>
    <message id="keyset_fire_count_label">
        <source>Shots</source>
        <translation>Shots</translation>
    </message>
    <message id="keyset_byte_tip">
        <source>A number from 0 to 255</source>
        <translation>A number from 0 to 255</translation>
    </message>
    <message id="keyset_key_label">
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message id="keyset_key_tip">
        <source>Click here, then press the key to send</source>
        <translation>Click here, then press the key to send</translation>
    </message>
    <message id="keyset_btn_clear">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="keyset_modifier_label">
        <source>Modifier</source>
        <translation>Modifier</translation>
    </message>
    <message id="keyset_mod_none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="keyset_mod_ctrl">
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message id="keyset_mod_shift">
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message id="keyset_mod_alt">
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message id="keyset_mod_win">
        <source>Win</source>
        <translation>Win</translation>
    </message>
    <message id="keyset_key_hint">
        <source>Click the key box and press a key on your keyboard; pick a modifier to send it with the key.</source>
        <translation>Click the key box and press a key on your keyboard; pick a modifier to send it with the key.</translation>
    </message>
    <message id="keyset_media_label">
        <source>Media key</source>
        <translation>Media key</translation>
    </message>
    <message id="keyset_system_label">
        <source>System key</source>
        <translation>System key</translation>
    </message>
    <message id="keyset_macro_label">
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message id="keyset_macro_tip">
        <source>Macros are recorded on the Macros tab</source>
        <translation>Macros are recorded on the Macros tab</translation>
    </message>
    <message id="keyset_macro_mode_label">
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message id="keyset_macro_cycle_label">
        <source>Repeat</source>
        <translation>Repeat</translation>
    </message>
    <message id="keyset_macro_cycle_unit">
        <source>times</source>
        <translation>times</translation>
    </message>
    <message id="keyset_gunkey_label">
        <source>Gun</source>
        <translation>Gun</translation>
    </message>
    <message id="keyset_combokey_label">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="keyset_disable_text">
        <source>The key sends nothing.</source>
        <translation>The key sends nothing.</translation>
    </message>
    <message id="keyset_mouse_hint">
        <source>Numbers only. Delay and speed take 0 to 15.</source>
        <translation>Numbers only. Delay and speed take 0 to 15.</translation>
    </message>
    <message id="keyset_btn_default">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="keyset_btn_default_tip">
        <source>Show the key's factory function</source>
        <translation>Show the key's factory function</translation>
    </message>
    <message id="keyset_btn_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="keyset_btn_cancel_tip">
        <source>Show the key's stored function again</source>
        <translation>Show the key's stored function again</translation>
    </message>
    <message id="keyset_btn_apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="keyset_btn_apply_tip">
        <source>Keep the shown function for this key</source>
        <translation>Keep the shown function for this key</translation>
    </message>
    <message id="keyset_btn_prosave">
        <source>Save to device</source>
        <translation>Save to device</translation>
    </message>
    <message id="keyset_btn_prosave_tip">
        <source>Write the changed keys and the macros to the device</source>
        <translation>Write the changed keys and the macros to the device</translation>
    </message>
    <message id="keyset_fun_0">
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message id="keyset_fun_1">
        <source>Mouse button</source>
        <translation>Mouse button</translation>
    </message>
    <message id="keyset_fun_2">
        <source>Wheel tilt</source>
        <translation>Wheel tilt</translation>
    </message>
    <message id="keyset_fun_3">
        <source>Wheel scroll</source>
        <translation>Wheel scroll</translation>
    </message>
    <message id="keyset_fun_4">
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message id="keyset_fun_5">
        <source>Rapid fire</source>
        <translation>Rapid fire</translation>
    </message>
    <message id="keyset_fun_6">
        <source>Keyboard key</source>
        <translation>Keyboard key</translation>
    </message>
    <message id="keyset_fun_7">
        <source>Media</source>
        <translation>Media</translation>
    </message>
    <message id="keyset_fun_8">
        <source>System</source>
        <translation>System</translation>
    </message>
    <message id="keyset_fun_9">
        <source>Macro</source>
        <translation>Macro</translation>
    </message>
    <message id="keyset_fun_10">
        <source>Gun key</source>
        <translation>Gun key</translation>
    </message>
    <message id="keyset_fun_11">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="keyset_fun_12">
        <source>Disable key</source>
        <translation>Disable key</translation>
    </message>
    <message id="keyset_swing_left">
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message id="keyset_swing_right">
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message id="keyset_wheel_up">
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="keyset_wheel_down">
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="keyset_macro_mode_0">
        <source>Play once</source>
        <translation>Play once</translation>
    </message>
    <message id="keyset_macro_mode_1">
        <source>Repeat while held</source>
        <translation>Repeat while held</translation>
    </message>
    <message id="keyset_macro_mode_2">
        <source>Repeat until pressed again</source>
        <translation>Repeat until pressed again</translation>
    </message>
    <message id="keyset_macro_mode_3">
        <source>Repeat until any key</source>
        <translation>Repeat until any key</translation>
    </message>
    <message id="keyset_macro_mode_count">
        <source>Play a number of times</source>
        <translation>Play a number of times</translation>
    </message>
    <message id="keyset_gunkey_0">
        <source>Gun 1</source>
        <translation>Gun 1</translation>
    </message>
    <message id="keyset_gunkey_1">
        <source>Gun 2</source>
        <translation>Gun 2</translation>
    </message>
    <message id="keyset_gunkey_2">
        <source>Gun 3</source>
        <translation>Gun 3</translation>
    </message>
    <message id="keyset_gunkey_3">
        <source>Gun 4</source>
        <translation>Gun 4</translation>
    </message>
    <message id="keyset_combokey_0">
        <source>Ctrl+O (Open)</source>
        <translation>Ctrl+O (Open)</translation>
    </message>
    <message id="keyset_combokey_1">
        <source>Ctrl+N (New)</source>
        <translation>Ctrl+N (New)</translation>
    </message>
    <message id="keyset_combokey_2">
        <source>Ctrl+Z (Undo)</source>
        <translation>Ctrl+Z (Undo)</translation>
    </message>
    <message id="keyset_combokey_3">
        <source>Ctrl+S (Save)</source>
        <translation>Ctrl+S (Save)</translation>
    </message>
    <message id="keyset_combokey_4">
        <source>Ctrl+C (Copy)</source>
        <translation>Ctrl+C (Copy)</translation>
    </message>
    <message id="keyset_combokey_5">
        <source>Ctrl+X (Cut)</source>
        <translation>Ctrl+X (Cut)</translation>
    </message>
    <message id="keyset_combokey_6">
        <source>Ctrl+V (Paste)</source>
        <translation>Ctrl+V (Paste)</translation>
    </message>
    <message id="keyset_combokey_7">
        <source>Ctrl+F (Find)</source>
        <translation>Ctrl+F (Find)</translation>
    </message>
    <message id="keyset_combokey_8">
        <source>Ctrl+A (Select all)</source>
        <translation>Ctrl+A (Select all)</translation>
    </message>
    <message id="keyset_combokey_9">
        <source>Ctrl+- (Zoom out)</source>
        <translation>Ctrl+- (Zoom out)</translation>
    </message>
    <message id="keyset_combokey_10">
        <source>Ctrl+= (Zoom in)</source>
        <translation>Ctrl+= (Zoom in)</translation>
    </message>
    <message id="mouse_key_left">
        <source>Left Button</source>
        <translation>Left Button</translation>
    </message>
    <message id="mouse_key_middle">
        <source>Middle Button</source>
        <translation>Middle Button</translation>
    </message>
    <message id="mouse_key_right">
        <source>Right Button</source>
        <translation>Right Button</translation>
    </message>
    <message id="mouse_key_forward">
        <source>Forward Button</source>
        <translation>Forward Button</translation>
    </message>
    <message id="mouse_key_back">
        <source>Back Button</source>
        <translation>Back Button</translation>
    </message>
    <message id="mouse_key_DPI_add">
        <source>DPI Up</source>
        <translation>DPI Up</translation>
    </message>
    <message id="mouse_key_DPI_sub">
        <source>DPI Down</source>
        <translation>DPI Down</translation>
    </message>
    <message id="mouse_key_DPI_loop">
        <source>DPI Cycle</source>
        <translation>DPI Cycle</translation>
    </message>
    <message id="mouse_key_left_Swing">
        <source>Tilt Left</source>
        <translation>Tilt Left</translation>
    </message>
    <message id="mouse_key_right_Swing">
        <source>Tilt Right</source>
        <translation>Tilt Right</translation>
    </message>
    <message id="mouse_key_up_Swing">
        <source>Wheel Up</source>
        <translation>Wheel Up</translation>
    </message>
    <message id="mouse_key_down_Swing">
        <source>Wheel Down</source>
        <translation>Wheel Down</translation>
    </message>
    <message id="mouse_key_fire_key">
        <source>Rapid Fire</source>
        <translation>Rapid Fire</translation>
    </message>
    <message id="mouse_key_shortcut_key">
        <source>Shortcut</source>
        <translation>Shortcut</translation>
    </message>
    <message id="mouse_key_smart_key">
        <source>Smart Key</source>
        <translation>Smart Key</translation>
    </message>
    <message id="mouse_key_DPI_shift">
        <source>DPI Shift</source>
        <translation>DPI Shift</translation>
    </message>
    <message id="media_text">
        <source>Media Player</source>
        <translation>Media Player</translation>
    </message>
    <message id="media_play">
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message id="media_stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="media_prev">
        <source>Previous Track</source>
        <translation>Previous Track</translation>
    </message>
    <message id="media_next">
        <source>Next Track</source>
        <translation>Next Track</translation>
    </message>
    <message id="media_vol_sub">
        <source>Volume Down</source>
        <translation>Volume Down</translation>
    </message>
    <message id="media_vol_add">
        <source>Volume Up</source>
        <translation>Volume Up</translation>
    </message>
    <message id="media_mute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="web_text">
        <source>Browser Home</source>
        <translation>Browser Home</translation>
    </message>
    <message id="web_refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="wed_stop">
        <source>Stop Loading</source>
        <translation>Stop Loading</translation>
    </message>
    <message id="wed_back">
        <source>Browser Back</source>
        <translation>Browser Back</translation>
    </message>
    <message id="wed_forward">
        <source>Browser Forward</source>
        <translation>Browser Forward</translation>
    </message>
    <message id="wed_favorite">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="web_search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="media_mypc">
        <source>My Computer</source>
        <translation>My Computer</translation>
    </message>
    <message id="media_calc">
        <source>Calculator</source>
        <translation>Calculator</translation>
    </message>
    <message id="media_mail">
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message id="system_power">
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message id="system_sleep">
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message id="system_wake_up">
        <source>Wake Up</source>
        <translation>Wake Up</translation>
    </message>
    <message id="custem_cut">
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message id="custem_copy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="custem_paste">
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message id="custem_undo">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="custem_select_all">
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message id="custem_find">
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message id="custem_new">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="custem_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="custem_open">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="key_set_visible_text">
        <source>Disabled</source>
        <translation>Disabled</translation>
    </message>
    <message id="show_window">
        <source>Show Window</source>
        <translation>Show Window</translation>
    </message>
    <message id="win_key_text">
        <source>Win Key</source>
        <translation>Win Key</translation>
    </message>
    <message id="Key_Set">
        <source>Assigned: </source>
        <translation>Assigned: </translation>
    </message>
    <message id="keyboard_key_LCtrl">
        <source>Left Ctrl</source>
        <translation>Left Ctrl</translation>
    </message>
    <message id="keyboard_key_LShift">
        <source>Left Shift</source>
        <translation>Left Shift</translation>
    </message>
    <message id="keyboard_key_LAlt">
        <source>Left Alt</source>
        <translation>Left Alt</translation>
    </message>
    <message id="keyboard_key_LWin">
        <source>Left Win</source>
        <translation>Left Win</translation>
    </message>
    <message id="keyboard_key_RCtrl">
        <source>Right Ctrl</source>
        <translation>Right Ctrl</translation>
    </message>
    <message id="keyboard_key_RShift">
        <source>Right Shift</source>
        <translation>Right Shift</translation>
    </message>
    <message id="keyboard_key_RAlt">
        <source>Right Alt</source>
        <translation>Right Alt</translation>
    </message>
    <message id="keyboard_key_RWin">
        <source>Right Win</source>
        <translation>Right Win</translation>
    </message>
    <message id="keyboard_key_A">
        <source>A</source>
        <translation>A</translation>
    </message>
    <message id="keyboard_key_B">
        <source>B</source>
        <translation>B</translation>
    </message>
    <message id="keyboard_key_C">
        <source>C</source>
        <translation>C</translation>
    </message>
    <message id="keyboard_key_D">
        <source>D</source>
        <translation>D</translation>
    </message>
    <message id="keyboard_key_E">
        <source>E</source>
        <translation>E</translation>
    </message>
    <message id="keyboard_key_F">
        <source>F</source>
        <translation>F</translation>
    </message>
    <message id="keyboard_key_G">
        <source>G</source>
        <translation>G</translation>
    </message>
    <message id="keyboard_key_H">
        <source>H</source>
        <translation>H</translation>
    </message>
    <message id="keyboard_key_I">
        <source>I</source>
        <translation>I</translation>
    </message>
    <message id="keyboard_key_J">
        <source>J</source>
        <translation>J</translation>
    </message>
    <message id="keyboard_key_K">
        <source>K</source>
        <translation>K</translation>
    </message>
    <message id="keyboard_key_L">
        <source>L</source>
        <translation>L</translation>
    </message>
    <message id="keyboard_key_M">
        <source>M</source>
        <translation>M</translation>
    </message>
    <message id="keyboard_key_N">
        <source>N</source>
        <translation>N</translation>
    </message>
    <message id="keyboard_key_O">
        <source>O</source>
        <translation>O</translation>
    </message>
    <message id="keyboard_key_P">
        <source>P</source>
        <translation>P</translation>
    </message>
    <message id="keyboard_key_Q">
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message id="keyboard_key_R">
        <source>R</source>
        <translation>R</translation>
    </message>
    <message id="keyboard_key_S">
        <source>S</source>
        <translation>S</translation>
    </message>
    <message id="keyboard_key_T">
        <source>T</source>
        <translation>T</translation>
    </message>
    <message id="keyboard_key_U">
        <source>U</source>
        <translation>U</translation>
    </message>
    <message id="keyboard_key_V">
        <source>V</source>
        <translation>V</translation>
    </message>
    <message id="keyboard_key_W">
        <source>W</source>
        <translation>W</translation>
    </message>
    <message id="keyboard_key_X">
        <source>X</source>
        <translation>X</translation>
    </message>
    <message id="keyboard_key_Y">
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message id="keyboard_key_Z">
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message id="keyboard_key_1">
        <source>1</source>
        <translation>1</translation>
    </message>
    <message id="keyboard_key_2">
        <source>2</source>
        <translation>2</translation>
    </message>
    <message id="keyboard_key_3">
        <source>3</source>
        <translation>3</translation>
    </message>
    <message id="keyboard_key_4">
        <source>4</source>
        <translation>4</translation>
    </message>
    <message id="keyboard_key_5">
        <source>5</source>
        <translation>5</translation>
    </message>
    <message id="keyboard_key_6">
        <source>6</source>
        <translation>6</translation>
    </message>
    <message id="keyboard_key_7">
        <source>7</source>
        <translation>7</translation>
    </message>
    <message id="keyboard_key_8">
        <source>8</source>
        <translation>8</translation>
    </message>
    <message id="keyboard_key_9">
        <source>9</source>
        <translation>9</translation>
    </message>
    <message id="keyboard_key_0">
        <source>0</source>
        <translation>0</translation>
    </message>
    <message id="keyboard_key_Enter">
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message id="keyboard_key_Esc">
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message id="keyboard_key_BackSpace">
        <source>Backspace</source>
        <translation>Backspace</translation>
    </message>
    <message id="keyboard_key_Tab">
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message id="keyboard_key_Space">
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message id="keyboard_key_-">
        <source>-</source>
        <translation>-</translation>
    </message>
    <message id="keyboard_key_=">
        <source>=</source>
        <translation>=</translation>
    </message>
    <message id="keyboard_key_[">
        <source>[</source>
        <translation>[</translation>
    </message>
    <message id="keyboard_key_]">
        <source>]</source>
        <translation>]</translation>
    </message>
    <message id="keyboard_key_xiegang">
        <source>\</source>
        <translation>\</translation>
    </message>
    <message id="keyboard_key_;">
        <source>;</source>
        <translation>;</translation>
    </message>
    <message id="keyboard_key_'">
        <source>'</source>
        <translation>'</translation>
    </message>
    <message id="keyboard_key_`">
        <source>`</source>
        <translation>`</translation>
    </message>
    <message id="keyboard_key_&lt;">
        <source>,</source>
        <translation>,</translation>
    </message>
    <message id="keyboard_key_.">
        <source>.</source>
        <translation>.</translation>
    </message>
    <message id="keyboard_key_/">
        <source>/</source>
        <translation>/</translation>
    </message>
    <message id="keyboard_key_Caplk">
        <source>Caps Lock</source>
        <translation>Caps Lock</translation>
    </message>
    <message id="keyboard_key_F1">
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message id="keyboard_key_F2">
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message id="keyboard_key_F3">
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message id="keyboard_key_F4">
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message id="keyboard_key_F5">
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message id="keyboard_key_F6">
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message id="keyboard_key_F7">
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message id="keyboard_key_F8">
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message id="keyboard_key_F9">
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message id="keyboard_key_F10">
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message id="keyboard_key_F11">
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message id="keyboard_key_F12">
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message id="keyboard_key_Print Scr">
        <source>Print Screen</source>
        <translation>Print Screen</translation>
    </message>
    <message id="keyboard_key_Scroll Lock">
        <source>Scroll Lock</source>
        <translation>Scroll Lock</translation>
    </message>
    <message id="keyboard_key_Pause">
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message id="keyboard_key_Insert">
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message id="keyboard_key_Home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="keyboard_key_Page Up">
        <source>Page Up</source>
        <translation>Page Up</translation>
    </message>
    <message id="keyboard_key_Delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="keyboard_key_End">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="keyboard_key_Page Down">
        <source>Page Down</source>
        <translation>Page Down</translation>
    </message>
    <message id="keyboard_key_Right">
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message id="keyboard_key_Left">
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message id="keyboard_key_Down">
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="keyboard_key_Up">
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="keyboard_key_Num Lock">
        <source>Num Lock</source>
        <translation>Num Lock</translation>
    </message>
    <message id="keyboard_key_Num /">
        <source>Num /</source>
        <translation>Num /</translation>
    </message>
    <message id="keyboard_key_Num *">
        <source>Num *</source>
        <translation>Num *</translation>
    </message>
    <message id="keyboard_key_Num -">
        <source>Num -</source>
        <translation>Num -</translation>
    </message>
    <message id="keyboard_key_Num +">
        <source>Num +</source>
        <translation>Num +</translation>
    </message>
    <message id="keyboard_key_Num Enter">
        <source>Num Enter</source>
        <translation>Num Enter</translation>
    </message>
    <message id="keyboard_key_Num 1">
        <source>Num 1</source>
        <translation>Num 1</translation>
    </message>
    <message id="keyboard_key_Num 2">
        <source>Num 2</source>
        <translation>Num 2</translation>
    </message>
    <message id="keyboard_key_Num 3">
        <source>Num 3</source>
        <translation>Num 3</translation>
    </message>
    <message id="keyboard_key_Num 4">
        <source>Num 4</source>
        <translation>Num 4</translation>
    </message>
    <message id="keyboard_key_Num 5">
        <source>Num 5</source>
        <translation>Num 5</translation>
    </message>
    <message id="keyboard_key_Num 6">
        <source>Num 6</source>
        <translation>Num 6</translation>
    </message>
    <message id="keyboard_key_Num 7">
        <source>Num 7</source>
        <translation>Num 7</translation>
    </message>
    <message id="keyboard_key_Num 8">
        <source>Num 8</source>
        <translation>Num 8</translation>
    </message>
    <message id="keyboard_key_Num 9">
        <source>Num 9</source>
        <translation>Num 9</translation>
    </message>
    <message id="keyboard_key_Num 0">
        <source>Num 0</source>
        <translation>Num 0</translation>
    </message>
    <message id="keyboard_key_Decimal">
        <source>Num .</source>
        <translation>Num .</translation>
    </message>
    <message id="keyboard_key_App">
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message id="keyboard_key_K45">
        <source>ISO \</source>
        <translation>ISO \</translation>
    </message>
    <message id="keyboard_key_K56">
        <source>Ro</source>
        <translation>Ro</translation>
    </message>
    <message id="keyboard_key_K14">
        <source>Yen</source>
        <translation>Yen</translation>
    </message>
    <message id="keyboard_key_K107">
        <source>Num ,</source>
        <translation>Num ,</translation>
    </message>
    <message id="keyboard_key_K131">
        <source>Muhenkan</source>
        <translation>Muhenkan</translation>
    </message>
    <message id="keyboard_key_K132">
        <source>Henkan</source>
        <translation>Henkan</translation>
    </message>
    <message id="keyboard_key_K133">
        <source>Kana</source>
        <translation>Kana</translation>
    </message>
    <message id="keyboard_key_K150">
        <source>Hanja</source>
        <translation>Hanja</translation>
    </message>
    <message id="keyboard_key_K151">
        <source>Hangul</source>
        <translation>Hangul</translation>
    </message>
    <message id="keyboard_key_Launch App2">
        <source>Calculator</source>
        <translation>Calculator</translation>
    </message>
    <message id="keyboard_key_Browaer Home">
        <source>Browser Home</source>
        <translation>Browser Home</translation>
    </message>
    <message id="keyboard_key_Media Play Pause">
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message id="keyboard_key_Browser Search">
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message id="keyboard_key_Launch Mail">
        <source>Mail</source>
        <translation>Mail</translation>
    </message>
    <message id="keyboard_key_Volume Up">
        <source>Volume Up</source>
        <translation>Volume Up</translation>
    </message>
    <message id="keyboard_key_Volume Mute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="keyboard_key_Media Stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="keyboard_key_Volume Down">
        <source>Volume Down</source>
        <translation>Volume Down</translation>
    </message>
    <message id="keyboard_key_Browser Favorites">
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message id="keyboard_key_Browser ForWard">
        <source>Browser Forward</source>
        <translation>Browser Forward</translation>
    </message>
    <message id="keyboard_key_Browser Back">
        <source>Browser Back</source>
        <translation>Browser Back</translation>
    </message>
    <message id="keyboard_key_Media Prev Track">
        <source>Previous Track</source>
        <translation>Previous Track</translation>
    </message>
    <message id="keyboard_key_Media Next Track">
        <source>Next Track</source>
        <translation>Next Track</translation>
    </message>
    <message id="keyboard_key_Computer">
        <source>My Computer</source>
        <translation>My Computer</translation>
    </message>
    <message id="keyboard_key_Browser Refresh">
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message id="keyboard_key_Launch Media Select">
        <source>Media Player</source>
        <translation>Media Player</translation>
    </message>
    <message id="keyboard_key_Power">
        <source>Power</source>
        <translation>Power</translation>
    </message>
    <message id="keyboard_key_Sleep">
        <source>Sleep</source>
        <translation>Sleep</translation>
    </message>
    <message id="keyboard_key_Wakeup">
        <source>Wake Up</source>
        <translation>Wake Up</translation>
    </message>
    <message id="keyboard_key_M1">
        <source>M1</source>
        <translation>M1</translation>
    </message>
    <message id="keyboard_key_M2">
        <source>M2</source>
        <translation>M2</translation>
    </message>
    <message id="keyboard_key_M3">
        <source>M3</source>
        <translation>M3</translation>
    </message>
    <message id="keyboard_key_M4">
        <source>M4</source>
        <translation>M4</translation>
    </message>
    <message id="keyboard_key_M5">
        <source>M5</source>
        <translation>M5</translation>
    </message>
    <message id="keyboard_key_FN">
        <source>Fn</source>
        <translation>Fn</translation>
    </message>
    <message id="keyboard_key_GM">
        <source>Game Mode</source>
        <translation>Game Mode</translation>
    </message>
    <message id="keyboard_key_COLOR">
        <source>Light</source>
        <translation>Light</translation>
    </message>
    <message id="light_custom_group">
        <source>Group %1</source>
        <translation>Group %1</translation>
    </message>
    <message id="keyboard_system_report_rate">
        <source>Report rate</source>
        <translation>Report rate</translation>
    </message>
    <message id="keyboard_system_switches">
        <source>Keyboard switches</source>
        <translation>Keyboard switches</translation>
    </message>
    <message id="keyboard_system_winlock">
        <source>Lock the Windows key</source>
        <translation>Lock the Windows key</translation>
    </message>
    <message id="keyboard_system_wflag">
        <source>W key switch</source>
        <translation>W key switch</translation>
    </message>
    <message id="keyboard_system_6flag">
        <source>6-key mode</source>
        <translation>6-key mode</translation>
    </message>
    <message id="keyboard_system_repeat_rate">
        <source>Key repeat rate</source>
        <translation>Key repeat rate</translation>
    </message>
    <message id="keyboard_system_rate_0">
        <source>Slow</source>
        <translation>Slow</translation>
    </message>
    <message id="keyboard_system_rate_1">
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message id="keyboard_system_rate_2">
        <source>Fast</source>
        <translation>Fast</translation>
    </message>
    <message id="keyboard_system_rate_3">
        <source>Fastest</source>
        <translation>Fastest</translation>
    </message>
    <message id="keyboard_system_repeat_delay">
        <source>Key repeat delay</source>
        <translation>Key repeat delay</translation>
    </message>
    <message id="Repeat_Delay_Time">
        <source>Delay before repeat: </source>
        <translation>Delay before repeat: </translation>
    </message>
    <message id="keyboard_system_repeat_try">
        <source>Try it</source>
        <translation>Try it</translation>
    </message>
    <message id="Repeat_input_text">
        <source>Hold a key down here</source>
        <translation>Hold a key down here</translation>
    </message>
    <message id="keyboard_system_clear_repeat">
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message id="light_custom_all_on">
        <source>All keys on</source>
        <translation>All keys on</translation>
    </message>
    <message id="light_custom_all_off">
        <source>All keys off</source>
        <translation>All keys off</translation>
    </message>
    <message id="tip_light_custom_all_on">
        <source>Light every key in the current colour</source>
        <translation>Light every key in the current colour</translation>
    </message>
    <message id="tip_light_custom_all_off">
        <source>Turn every key light off</source>
        <translation>Turn every key light off</translation>
    </message>
    <message id="macro_menu_left">
        <source>Left button</source>
        <translation>Left button</translation>
    </message>
    <message id="macro_menu_right">
        <source>Right button</source>
        <translation>Right button</translation>
    </message>
    <message id="macro_menu_middle">
        <source>Middle button</source>
        <translation>Middle button</translation>
    </message>
    <message id="macro_menu_forward">
        <source>Forward button</source>
        <translation>Forward button</translation>
    </message>
    <message id="macro_menu_back">
        <source>Back button</source>
        <translation>Back button</translation>
    </message>
    <message id="macro_menu_down">
        <source>Insert press</source>
        <translation>Insert press</translation>
    </message>
    <message id="macro_menu_up">
        <source>Insert release</source>
        <translation>Insert release</translation>
    </message>
    <message id="macro_menu_click">
        <source>Insert click</source>
        <translation>Insert click</translation>
    </message>
    <message id="macro_menu_edit">
        <source>Replace with the next key or button</source>
        <translation>Replace with the next key or button</translation>
    </message>
    <message id="macro_list_caption">
        <source>Macro list</source>
        <translation>Macro list</translation>
    </message>
    <message id="macro_rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="macro_tip_rename">
        <source>Give the selected macro the name in the box</source>
        <translation>Give the selected macro the name in the box</translation>
    </message>
    <message id="macro_add">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="macro_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="macro_import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="macro_export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="macro_import_not_macro">
        <source>%s is not a macro file; nothing was imported.</source>
        <translation>%s is not a macro file; nothing was imported.</translation>
    </message>
    <message id="macro_import_too_large">
        <source>%s is too large to keep as a macro; nothing was imported.</source>
        <translation>%s is too large to keep as a macro; nothing was imported.</translation>
    </message>
    <message id="macro_import_unreadable">
        <source>%s cannot be read; nothing was imported.</source>
        <translation>%s cannot be read; nothing was imported.</translation>
    </message>
    <message id="macro_save_failed">
        <source>The macro could not be saved; its file is unchanged.</source>
        <translation>The macro could not be saved; its file is unchanged.</translation>
    </message>
    <message id="macro_select_hint">
        <source>Select a macro in the list, or add a new one, to see and record its events.</source>
        <translation>Select a macro in the list, or add a new one, to see and record its events.</translation>
    </message>
    <message id="macro_column_event">
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message id="macro_column_action">
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message id="macro_column_delay">
        <source>Delay (ms)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message id="macro_row_up">
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="macro_row_down">
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="macro_row_top">
        <source>To top</source>
        <translation>To top</translation>
    </message>
    <message id="macro_row_bottom">
        <source>To bottom</source>
        <translation>To bottom</translation>
    </message>
    <message id="macro_row_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="macro_row_delete_all">
        <source>Clear all</source>
        <translation>Clear all</translation>
    </message>
    <message id="macro_row_cancel">
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message id="macro_tip_cancel">
        <source>Discard the unsaved changes of this macro</source>
        <translation>Discard the unsaved changes of this macro</translation>
    </message>
    <message id="macro_row_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="macro_record_caption">
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message id="macro_record_start">
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message id="macro_record_stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="macro_fixed_delay">
        <source>Fixed delay</source>
        <translation>Fixed delay</translation>
    </message>
    <message id="macro_tip_fixed_delay">
        <source>Record every event with the fixed delay instead of the time between events</source>
        <translation>Record every event with the fixed delay instead of the time between events</translation>
    </message>
    <message id="macro_unit_ms">
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message id="macro_window_only_hint">
        <source>Only the keys and buttons given to this window are recorded.</source>
        <translation>Only the keys and buttons given to this window are recorded.</translation>
    </message>
    <message id="macro_keys_reach_others_hint">
        <source>Keys are recorded from every program, and they still reach the other programs while recording.</source>
        <translation>Keys are recorded from every program, and they still reach the other programs while recording.</translation>
    </message>
    <message id="macro_insert_before">
        <source>Insert before the selected event</source>
        <translation>Insert before the selected event</translation>
    </message>
    <message id="macro_insert_after">
        <source>Insert after the selected event</source>
        <translation>Insert after the selected event</translation>
    </message>
    <message id="macro_insert_record_time">
        <source>Record time</source>
        <translation>Record time</translation>
    </message>
    <message id="macro_tip_record_time">
        <source>Record the next keys with the time between them, or the fixed delay when it is ticked</source>
        <translation>Record the next keys with the time between them, or the fixed delay when it is ticked</translation>
    </message>
    <message id="macro_insert_fixed_time">
        <source>Fixed delay</source>
        <translation>Fixed delay</translation>
    </message>
    <message id="macro_tip_fixed_time">
        <source>Record the next keys with the fixed delay</source>
        <translation>Record the next keys with the fixed delay</translation>
    </message>
    <message id="macro_insert_no_time">
        <source>No delay</source>
        <translation>No delay</translation>
    </message>
    <message id="macro_tip_no_time">
        <source>Record the next keys without delays</source>
        <translation>Record the next keys without delays</translation>
    </message>
    <message id="macro_move_caption">
        <source>Insert a cursor move</source>
        <translation>Insert a cursor move</translation>
    </message>
    <message id="macro_tip_move_distance">
        <source>Distance of the move, 0 to 255</source>
        <translation>Distance of the move, 0 to 255</translation>
    </message>
    <message id="macro_move_left">
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message id="macro_move_right">
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message id="macro_move_up">
        <source>Up</source>
        <translation>Up</translation>
    </message>
    <message id="macro_move_down">
        <source>Down</source>
        <translation>Down</translation>
    </message>
    <message id="macro_action_down">
        <source>Press</source>
        <translation>Press</translation>
    </message>
    <message id="macro_action_up">
        <source>Release</source>
        <translation>Release</translation>
    </message>
    <message id="mouse_move_to_left_text">
        <source>Cursor left</source>
        <translation>Cursor left</translation>
    </message>
    <message id="mouse_move_to_right_text">
        <source>Cursor right</source>
        <translation>Cursor right</translation>
    </message>
    <message id="mouse_move_to_up_text">
        <source>Cursor up</source>
        <translation>Cursor up</translation>
    </message>
    <message id="mouse_move_to_down_text">
        <source>Cursor down</source>
        <translation>Cursor down</translation>
    </message>
    <message id="shoot_guns_caption">
        <source>Gun</source>
        <translation>Gun</translation>
    </message>
    <message id="shoot_gun_0_text">
        <source>Gun 1</source>
        <translation>Gun 1</translation>
    </message>
    <message id="shoot_gun_1_text">
        <source>Gun 2</source>
        <translation>Gun 2</translation>
    </message>
    <message id="shoot_gun_2_text">
        <source>Gun 3</source>
        <translation>Gun 3</translation>
    </message>
    <message id="shoot_gun_3_text">
        <source>Gun 4</source>
        <translation>Gun 4</translation>
    </message>
    <message id="shoot_bullets_caption">
        <source>Bullets</source>
        <translation>Bullets</translation>
    </message>
    <message id="shoot_bullet_caption">
        <source>Bullet</source>
        <translation>Bullet</translation>
    </message>
    <message id="shoot_prev_bullet">
        <source>Previous</source>
        <translation>Previous</translation>
    </message>
    <message id="shoot_next_bullet">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="shoot_x_amount">
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message id="shoot_y_amount">
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message id="shoot_delay">
        <source>Delay (ms)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message id="shoot_save">
        <source>Save bullet</source>
        <translation>Save bullet</translation>
    </message>
    <message id="shoot_reset">
        <source>Restore defaults</source>
        <translation>Restore defaults</translation>
    </message>
    <message id="shoot_import">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="shoot_export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="shoot_import_refused_text">
        <source>The file is not a shooting pattern and was not imported.</source>
        <translation>The file is not a shooting pattern and was not imported.</translation>
    </message>
    <message id="shoot_write_failed_text">
        <source>The shooting pattern could not be saved.</source>
        <translation>The shooting pattern could not be saved.</translation>
    </message>
    <message id="shoot_exported">
        <source>Shooting pattern exported to %1</source>
        <translation>Shooting pattern exported to %1</translation>
    </message>
    <message id="mouse_setting_tab_dpi">
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message id="mouse_setting_tab_report">
        <source>Polling rate and lift-off</source>
        <translation>Polling rate and lift-off</translation>
    </message>
    <message id="mouse_setting_tab_shoot">
        <source>Shooting assist</source>
        <translation>Shooting assist</translation>
    </message>
    <message id="mouse_dpi_stages">
        <source>DPI stages</source>
        <translation>DPI stages</translation>
    </message>
    <message id="mouse_dpi_stage_1">
        <source>Stage 1</source>
        <translation>Stage 1</translation>
    </message>
    <message id="mouse_dpi_stage_2">
        <source>Stage 2</source>
        <translation>Stage 2</translation>
    </message>
    <message id="mouse_dpi_stage_3">
        <source>Stage 3</source>
        <translation>Stage 3</translation>
    </message>
    <message id="mouse_dpi_stage_4">
        <source>Stage 4</source>
        <translation>Stage 4</translation>
    </message>
    <message id="mouse_dpi_stage_5">
        <source>Stage 5</source>
        <translation>Stage 5</translation>
    </message>
    <message id="mouse_dpi_active">
        <source>Active</source>
        <translation>Active</translation>
    </message>
    <message id="mouse_setting_report_rate">
        <source>Polling rate</source>
        <translation>Polling rate</translation>
    </message>
    <message id="mouse_setting_lift_off">
        <source>Lift-off distance</source>
        <translation>Lift-off distance</translation>
    </message>
    <message id="mouse_setting_lift_off_read">
        <source>Set on the mouse</source>
        <translation>Set on the mouse</translation>
    </message>
    <message id="mouse_key_forward_g">
        <source>Forward Button</source>
        <translation>Forward Button</translation>
    </message>
    <message id="mouse_key_back_g">
        <source>Back Button</source>
        <translation>Back Button</translation>
    </message>
    <message id="mouse_key_DPI_add_g">
        <source>DPI Up Button</source>
        <translation>DPI Up Button</translation>
    </message>
    <message id="mouse_key_DPI_sub_g">
        <source>DPI Down Button</source>
        <translation>DPI Down Button</translation>
    </message>
    <message id="mouse_key_G_key_g">
        <source>G Key</source>
        <translation>G Key</translation>
    </message>
    <message id="mouse_key_M8_key">
        <source>M8 Key</source>
        <translation>M8 Key</translation>
    </message>
    <message id="device_tishi_text">
        <source>Click a button on the mouse picture to choose what it does.</source>
        <translation>Click a button on the mouse picture to choose what it does.</translation>
    </message>
    <message id="mouse_pointer_speed">
        <source>Pointer speed</source>
        <translation>Pointer speed</translation>
    </message>
    <message id="mouse_pointer_slow">
        <source>Slow</source>
        <translation>Slow</translation>
    </message>
    <message id="mouse_pointer_fast">
        <source>Fast</source>
        <translation>Fast</translation>
    </message>
    <message id="mouse_pointer_precision">
        <source>Enhance pointer precision</source>
        <translation>Enhance pointer precision</translation>
    </message>
    <message id="mouse_pointer_wheel">
        <source>Wheel: lines per notch</source>
        <translation>Wheel: lines per notch</translation>
    </message>
    <message id="mouse_pointer_wheel_few">
        <source>Fewer</source>
        <translation>Fewer</translation>
    </message>
    <message id="mouse_pointer_wheel_many">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="mouse_pointer_scroll_page">
        <source>One screen per notch</source>
        <translation>One screen per notch</translation>
    </message>
    <message id="mouse_pointer_double_click">
        <source>Double-click speed</source>
        <translation>Double-click speed</translation>
    </message>
    <message id="keyboard_repeat_unsupported">
        <source>This desktop does not let programs change the key repeat; it is kept in the profile only.</source>
        <translation>This desktop does not let programs change the key repeat; it is kept in the profile only.</translation>
    </message>
    <message id="mouse_pointer_unsupported">
        <source>This desktop does not let programs change this setting; it is kept in the profile only.</source>
        <translation>This desktop does not let programs change this setting; it is kept in the profile only.</translation>
    </message>
    <message id="headset_sound_unavailable">
        <source>The headset's sound card was not found: changes cannot be made now. Once it is connected, these panels show the settings the card holds.</source>
        <translation>The headset's sound card was not found: changes cannot be made now. Once it is connected, these panels show the settings the card holds.</translation>
    </message>
    <message id="headset_sound_kept_only">
        <source>Kept only; not applied on this system</source>
        <translation>Kept only; not applied on this system</translation>
    </message>
    <message id="hs_eq_caption">
        <source>Equaliser</source>
        <translation>Equaliser</translation>
    </message>
    <message id="hs_eq_preset_1">
        <source>Music</source>
        <translation>Music</translation>
    </message>
    <message id="hs_eq_preset_2">
        <source>Game</source>
        <translation>Game</translation>
    </message>
    <message id="hs_eq_preset_3">
        <source>Movie</source>
        <translation>Movie</translation>
    </message>
    <message id="hs_eq_preset_4">
        <source>Classical</source>
        <translation>Classical</translation>
    </message>
    <message id="hs_eq_preset_5">
        <source>Flat</source>
        <translation>Flat</translation>
    </message>
    <message id="hs_eq_preset_6">
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message id="hs_eq_preset_7">
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message id="hs_eq_preset_8">
        <source>Treble</source>
        <translation>Treble</translation>
    </message>
    <message id="hs_eq_preset_9">
        <source>Rock</source>
        <translation>Rock</translation>
    </message>
    <message id="hs_eq_preset_10">
        <source>Vocal</source>
        <translation>Vocal</translation>
    </message>
    <message id="hs_eq_preset_11">
        <source>Bass boost</source>
        <translation>Bass boost</translation>
    </message>
    <message id="hs_eq_preset_12">
        <source>Pop</source>
        <translation>Pop</translation>
    </message>
    <message id="hs_eq_preset_13">
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message id="hs_eq_user_name">
        <source>New preset:</source>
        <translation>New preset:</translation>
    </message>
    <message id="hs_eq_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="hs_eq_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="hs_mic_caption">
        <source>Microphone</source>
        <translation>Microphone</translation>
    </message>
    <message id="hs_monitor_caption">
        <source>Monitoring (hear your own voice)</source>
        <translation>Monitoring (hear your own voice)</translation>
    </message>
    <message id="hs_mute">
        <source>Mute</source>
        <translation>Mute</translation>
    </message>
    <message id="hs_voice_changer_on">
        <source>Change my voice</source>
        <translation>Change my voice</translation>
    </message>
    <message id="hs_voice_preset_1">
        <source>Male</source>
        <translation>Male</translation>
    </message>
    <message id="hs_voice_preset_2">
        <source>Female</source>
        <translation>Female</translation>
    </message>
    <message id="hs_voice_preset_3">
        <source>Child</source>
        <translation>Child</translation>
    </message>
    <message id="hs_voice_preset_4">
        <source>Robot</source>
        <translation>Robot</translation>
    </message>
    <message id="hs_voice_changer_hint">
        <source>Switching the voice changer on turns the microphone echo off.</source>
        <translation>Switching the voice changer on turns the microphone echo off.</translation>
    </message>
    <message id="light_control_on">
        <source>Lighting control on</source>
        <translation>Lighting control on</translation>
    </message>
    <message id="light_control_off">
        <source>Lighting control off</source>
        <translation>Lighting control off</translation>
    </message>
    <message id="skin_title">
        <source>Background skin</source>
        <translation>Background skin</translation>
    </message>
    <message id="skin_close_tip">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="skin_pictures">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="skin_colours">
        <source>Colours</source>
        <translation>Colours</translation>
    </message>
    <message id="skin_custom">
        <source>Picture file…</source>
        <translation>Picture file…</translation>
    </message>
    <message id="skin_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="skin_picture_unreadable">
        <source>This file cannot be shown as the background: choose a picture (PNG, JPEG, BMP or SVG) of at most %1 million pixels and at most %2 pixels on a side.</source>
        <translation>This file cannot be shown as the background: choose a picture (PNG, JPEG, BMP or SVG) of at most %1 million pixels and at most %2 pixels on a side.</translation>
    </message>
    <message id="device_no_access">
        <source>A VANTIRO device is plugged in, but this user is not allowed to use it.

To allow it, run this command in a terminal:
%1

Then unplug the device and plug it in again.</source>
        <translation>A VANTIRO device is plugged in, but this user is not allowed to use it.

To allow it, run this command in a terminal:
%1

Then unplug the device and plug it in again.</translation>
    </message>
    <message id="window_title_message">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="window_title_skin">
        <source>Background skin</source>
        <translation>Background skin</translation>
    </message>
    <message id="device_name_mouse">
        <source>Mouse</source>
        <translation>Mouse</translation>
    </message>
    <message id="device_name_keyboard">
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message id="device_name_mousepad">
        <source>Mouse pad</source>
        <translation>Mouse pad</translation>
    </message>
    <message id="device_name_headset">
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message id="panel_keyset_of_key">
        <source>Key assignment: %1</source>
        <translation>Key assignment: %1</translation>
    </message>
    <message id="filter_profile_files">
        <source>Profile files</source>
        <translation>Profile files</translation>
    </message>
    <message id="filter_macro_files">
        <source>Macro files</source>
        <translation>Macro files</translation>
    </message>
    <message id="filter_shoot_files">
        <source>Shooting assist files</source>
        <translation>Shooting assist files</translation>
    </message>
    <message id="filter_picture_files">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="menu_show_window">
        <source>Show window</source>
        <translation>Show window</translation>
    </message>
    <message id="tip_close_quit">
        <source>Close and quit the program</source>
        <translation>Close and quit the program</translation>
    </message>
    <message id="keyboard_system_wflag_tip">
        <source>The keyboard swaps the W, A, S and D keys with the arrow keys while this is on.</source>
        <translation>The keyboard swaps the W, A, S and D keys with the arrow keys while this is on.</translation>
    </message>
    <message id="keyboard_system_6flag_tip">
        <source>The keyboard reports at most six keys pressed at once (besides Ctrl, Shift, Alt and the Windows key), as some older computers and start-up screens expect. Off: every key pressed at once is reported.</source>
        <translation>The keyboard reports at most six keys pressed at once (besides Ctrl, Shift, Alt and the Windows key), as some older computers and start-up screens expect. Off: every key pressed at once is reported.</translation>
    </message>
    <message id="light_same_mode_tip">
        <source>Gives every connected device this lighting. Offered only while more than one device is connected and the chosen effect can be shared.</source>
        <translation>Gives every connected device this lighting. Offered only while more than one device is connected and the chosen effect can be shared.</translation>
    </message>
    <message id="focus_rules_switch">
        <source>Switch profiles with the focused application</source>
        <translation>Switch profiles with the focused application</translation>
    </message>
    <message id="focus_rules_edit">
        <source>Rules…</source>
        <translation>Rules…</translation>
    </message>
    <message id="focus_rules_back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="focus_rule_application">
        <source>Application (window class or program)</source>
        <translation>Application (window class or program)</translation>
    </message>
    <message id="focus_rule_device">
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message id="focus_rule_profile">
        <source>Profile</source>
        <translation>Profile</translation>
    </message>
    <message id="focus_rule_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="focus_rule_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="focus_rule_remove">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="focus_rule_row">
        <source>%1 → %2: %3</source>
        <translation>%1 → %2: %3</translation>
    </message>
    <message id="focus_kind_keyboard">
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message id="focus_kind_mouse">
        <source>Mouse</source>
        <translation>Mouse</translation>
    </message>
    <message id="focus_kind_mousepad">
        <source>Mouse pad</source>
        <translation>Mouse pad</translation>
    </message>
    <message id="focus_kind_headset">
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message id="focus_note_x11">
        <source>When an application has kept the focus for a second, its rule selects the profile; where no rule names it, the profile from before comes back.</source>
        <translation>When an application has kept the focus for a second, its rule selects the profile; where no rule names it, the profile from before comes back.</translation>
    </message>
    <message id="focus_note_gnome">
        <source>GNOME on Wayland does not tell programs which window has the focus. This needs a GNOME Shell extension that reports it; none is supplied.</source>
        <translation>GNOME on Wayland does not tell programs which window has the focus. This needs a GNOME Shell extension that reports it; none is supplied.</translation>
    </message>
    <message id="focus_note_kwin">
        <source>On Plasma (Wayland), enable the KWin script "Vantiro R88 focus" in System Settings → Window Management → KWin Scripts.</source>
        <translation>On Plasma (Wayland), enable the KWin script "Vantiro R88 focus" in System Settings → Window Management → KWin Scripts.</translation>
    </message>
    <message id="focus_note_wayland">
        <source>This Wayland desktop does not tell programs which window has the focus: a desktop script can report it on the session bus (com.vantiro.r88.Focus).</source>
        <translation>This Wayland desktop does not tell programs which window has the focus: a desktop script can report it on the session bus (com.vantiro.r88.Focus).</translation>
    </message>
    <message id="focus_note_none">
        <source>There is no desktop session, so no application has the focus.</source>
        <translation>There is no desktop session, so no application has the focus.</translation>
    </message>
</context>
</TS>
