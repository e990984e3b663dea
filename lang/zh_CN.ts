<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>texts</name>
    <message id="app_title">
        <source>VANTIRO R88</source>
        <translation>VANTIRO R88</translation>
    </message>
    <message id="tip_skin">
        <source>Background skin</source>
        <translation>背景皮肤</translation>
    </message>
    <message id="tip_gamemode">
        <source>Game mode</source>
        <translation>游戏模式</translation>
    </message>
    <message id="tip_cloud">
        <source>Shared profiles</source>
        <translation>共享配置</translation>
    </message>
    <message id="tip_smarteyes">
        <source>Eye care</source>
        <translation>护眼模式</translation>
    </message>
    <message id="tip_settings">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="tip_minimise">
        <source>Minimise</source>
        <translation>最小化</translation>
    </message>
    <message id="tip_maximise">
        <source>Maximise</source>
        <translation>最大化</translation>
    </message>
    <message id="tip_restore">
        <source>Restore</source>
        <translation>还原</translation>
    </message>
    <message id="tip_close">
        <source>Close to the tray</source>
        <translation>关闭到托盘</translation>
    </message>
    <message id="device_list_title">
        <source>Devices</source>
        <translation>设备</translation>
    </message>
    <message id="tip_light_control">
        <source>Whether this program drives the device lighting</source>
        <translation>是否由本软件控制设备灯光</translation>
    </message>
    <message id="no_device_title">
        <source>No device connected</source>
        <translation>未连接设备</translation>
    </message>
    <message id="no_device_text">
        <source>Plug in a supported keyboard, mouse, mouse pad or headset. It appears here as soon as it is detected.</source>
        <translation>请连接支持的键盘、鼠标、鼠标垫或耳机，检测到后会显示在这里。</translation>
    </message>
    <message id="nodevice_ok">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="update_found_text">
        <source>A new version is available.</source>
        <translation>发现新版本。</translation>
    </message>
    <message id="update_ok">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="update_cancel">
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message id="update_running_text">
        <source>Updating…</source>
        <translation>正在更新…</translation>
    </message>
    <message id="update_retry">
        <source>Try again</source>
        <translation>重试</translation>
    </message>
    <message id="update_finish">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="update_no_close_text">
        <source>Do not unplug the device or close the program while it updates.</source>
        <translation>更新期间请勿拔出设备或关闭软件。</translation>
    </message>
    <message id="update_close">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="message_title">
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message id="msg_confirm">
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message id="msg_cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="device_not_answering">
        <source>Not answering</source>
        <translation>无应答</translation>
    </message>
    <message id="profile_not_written">
        <source>Not yet written to the device</source>
        <translation>尚未写入设备</translation>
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
        <translation>键盘报告 %1 个按键槽，超出按键表的容量；未写入任何按键</translation>
    </message>
    <message id="profile_title">
        <source>Profile</source>
        <translation>配置</translation>
    </message>
    <message id="profile_rename">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="tip_profile_rename">
        <source>Rename the profile</source>
        <translation>重命名配置</translation>
    </message>
    <message id="tip_profile_add">
        <source>New profile</source>
        <translation>新建配置</translation>
    </message>
    <message id="tip_profile_delete">
        <source>Delete the profile</source>
        <translation>删除配置</translation>
    </message>
    <message id="profile_copy">
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message id="tip_profile_copy">
        <source>Copy the profile</source>
        <translation>复制配置</translation>
    </message>
    <message id="profile_import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="tip_profile_import">
        <source>Import a profile file</source>
        <translation>导入配置文件</translation>
    </message>
    <message id="profile_export">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="tip_profile_export">
        <source>Export the profile to a file</source>
        <translation>导出配置到文件</translation>
    </message>
    <message id="profile_reset">
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message id="tip_profile_reset">
        <source>Reset the profile to its factory settings</source>
        <translation>将配置恢复为出厂设置</translation>
    </message>
    <message id="device_default">
        <source>Restore defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message id="tip_device_default">
        <source>Restore the device to its factory settings</source>
        <translation>将设备恢复为出厂设置</translation>
    </message>
    <message id="tip_profile_spread">
        <source>Show or hide the profile list</source>
        <translation>展开或收起配置列表</translation>
    </message>
    <message id="panel_lighting">
        <source>Lighting</source>
        <translation>灯光</translation>
    </message>
    <message id="panel_voice">
        <source>Equaliser and microphone</source>
        <translation>均衡器与麦克风</translation>
    </message>
    <message id="panel_magic">
        <source>Voice changer</source>
        <translation>变声</translation>
    </message>
    <message id="panel_keyset">
        <source>Key assignment</source>
        <translation>按键设置</translation>
    </message>
    <message id="panel_macro">
        <source>Macros</source>
        <translation>宏</translation>
    </message>
    <message id="panel_shoot">
        <source>Shooting assist</source>
        <translation>射击辅助</translation>
    </message>
    <message id="menu_exit">
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message id="message_text_4">
        <source>Delete this macro?</source>
        <translation>确定删除此宏吗？</translation>
    </message>
    <message id="message_text_5">
        <source>This name cannot be used. Choose another one.</source>
        <translation>该名称不可用，请换一个名称。</translation>
    </message>
    <message id="message_text_6">
        <source>At least one key must keep the left mouse button.</source>
        <translation>至少需要保留一个左键功能的按键。</translation>
    </message>
    <message id="message_text_7">
        <source>Writing the macros to the device failed.</source>
        <translation>写入宏到设备失败。</translation>
    </message>
    <message id="message_text_9">
        <source>This profile file belongs to another kind of device.</source>
        <translation>该配置文件不属于此类设备。</translation>
    </message>
    <message id="message_text_16">
        <source>The macros do not fit in the device's memory: %d events too many.</source>
        <translation>宏超出设备的存储空间：多出 %d 个事件。</translation>
    </message>
    <message id="message_text_22">
        <source>Restore the factory settings? Your changes will be lost.</source>
        <translation>确定恢复出厂设置吗？当前修改将丢失。</translation>
    </message>
    <message id="profile_delete_confirm">
        <source>Delete the profile “%1”? Its file is removed and cannot be restored.</source>
        <translation>确定删除配置文件“%1”吗？其文件将被删除，且无法恢复。</translation>
    </message>
    <message id="profile_reset_confirm">
        <source>Reset the profile “%1” to the factory settings? Everything in it goes back to the factory values; your other profiles stay as they are.</source>
        <translation>确定将配置文件“%1”重置为出厂设置吗？其中的所有内容都将恢复为出厂值；其他配置文件保持不变。</translation>
    </message>
    <message id="device_defaults_confirm">
        <source>Restore the device to its factory settings? The device gets its factory settings back and the profile in use takes them too; your macros and other profiles are kept.</source>
        <translation>确定将设备恢复为出厂设置吗？设备将恢复出厂设置，当前使用的配置文件也随之更新；宏和其他配置文件将保留。</translation>
    </message>
    <message id="profile_delete_last">
        <source>The last profile cannot be deleted: a device always keeps one.</source>
        <translation>无法删除最后一个配置文件：设备始终需要保留一个配置文件。</translation>
    </message>
    <message id="profile_name_empty">
        <source>Type a name for the profile first.</source>
        <translation>请先输入配置文件名称。</translation>
    </message>
    <message id="profile_import_not_profile">
        <source>This file is not a profile of this program, or it cannot be read. Nothing was imported.</source>
        <translation>此文件不是本程序的配置文件，或无法读取。未导入任何内容。</translation>
    </message>
    <message id="profile_export_failed">
        <source>The profile could not be exported to %1.</source>
        <translation>无法将配置文件导出到 %1。</translation>
    </message>
    <message id="profile_exported">
        <source>Profile exported to %1</source>
        <translation>配置文件已导出到 %1</translation>
    </message>
    <message id="keys_saved_to_device">
        <source>Saved to the device.</source>
        <translation>已保存到设备。</translation>
    </message>
    <message id="keyset_macro_missing">
        <source>Choose a macro for this key first. If the list is empty, record a macro on the Macros tab.</source>
        <translation>请先为此按键选择一个宏。如果列表为空，请先在“宏”选项卡中录制宏。</translation>
    </message>
    <message id="macro_saved">
        <source>Macro saved.</source>
        <translation>宏已保存。</translation>
    </message>
    <message id="macro_exported">
        <source>Macro exported to %s</source>
        <translation>宏已导出到 %s</translation>
    </message>
    <message id="macro_export_failed">
        <source>The macro could not be exported to %s.</source>
        <translation>无法将宏导出到 %s。</translation>
    </message>
    <message id="tip_profile_combo">
        <source>Choose the profile of the device</source>
        <translation>选择设备的配置</translation>
    </message>
    <message id="tip_profile_name">
        <source>Name of the profile</source>
        <translation>配置名称</translation>
    </message>
    <message id="tab_lighting">
        <source>Lighting</source>
        <translation>灯光</translation>
    </message>
    <message id="tab_keys">
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message id="tab_macros">
        <source>Macros</source>
        <translation>宏</translation>
    </message>
    <message id="tab_system">
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message id="tab_pointer">
        <source>Pointer</source>
        <translation>指针</translation>
    </message>
    <message id="tab_voice">
        <source>Sound</source>
        <translation>音效</translation>
    </message>
    <message id="tab_magic">
        <source>Voice changer</source>
        <translation>变声</translation>
    </message>
    <message id="tip_device_select">
        <source>Show this device</source>
        <translation>显示此设备</translation>
    </message>
    <message id="tip_device_synchro">
        <source>Lit by “Sync all devices”; changing this device’s lighting ends it</source>
        <translation>由“同步所有设备”点亮；更改此设备的灯光即结束同步</translation>
    </message>
    <message id="tip_power_wireless">
        <source>Connected wirelessly</source>
        <translation>无线连接</translation>
    </message>
    <message id="panel_pointer">
        <source>Pointer</source>
        <translation>指针</translation>
    </message>
    <message id="panel_keyboard_system">
        <source>Keyboard settings</source>
        <translation>键盘设置</translation>
    </message>
    <message id="panel_mouse_system">
        <source>Mouse settings</source>
        <translation>鼠标设置</translation>
    </message>
    <message id="Phone_type_iphone">
        <source>iPhone on the charger</source>
        <translation>充电中：iPhone</translation>
    </message>
    <message id="Phone_type_samsung">
        <source>Samsung phone on the charger</source>
        <translation>充电中：三星手机</translation>
    </message>
    <message id="Phone_type_other">
        <source>Phone on the charger</source>
        <translation>充电中：手机</translation>
    </message>
    <message id="Phone_type_no_device">
        <source>No phone on the charger</source>
        <translation>无手机充电</translation>
    </message>
    <message id="light_effect_kb_0">
        <source>Wave</source>
        <translation>波浪</translation>
    </message>
    <message id="light_effect_kb_1">
        <source>Sweep</source>
        <translation>扫描</translation>
    </message>
    <message id="light_effect_kb_2">
        <source>Snake</source>
        <translation>蛇形</translation>
    </message>
    <message id="light_effect_kb_3">
        <source>Spectrum cycle</source>
        <translation>光谱循环</translation>
    </message>
    <message id="light_effect_kb_4">
        <source>Breathing</source>
        <translation>呼吸</translation>
    </message>
    <message id="light_effect_kb_5">
        <source>Static</source>
        <translation>常亮</translation>
    </message>
    <message id="light_effect_kb_6">
        <source>Reactive</source>
        <translation>触发渐隐</translation>
    </message>
    <message id="light_effect_kb_7">
        <source>Ripple</source>
        <translation>涟漪</translation>
    </message>
    <message id="light_effect_kb_8">
        <source>Row splash</source>
        <translation>横向飞溅</translation>
    </message>
    <message id="light_effect_kb_9">
        <source>Sparkle</source>
        <translation>星光闪烁</translation>
    </message>
    <message id="light_effect_kb_10">
        <source>Rainbow keys</source>
        <translation>彩虹按键</translation>
    </message>
    <message id="light_effect_kb_11">
        <source>Row wave</source>
        <translation>横向波浪</translation>
    </message>
    <message id="light_effect_kb_12">
        <source>Centre sweep</source>
        <translation>中心扫描</translation>
    </message>
    <message id="light_effect_kb_13">
        <source>Showcase</source>
        <translation>炫彩展示</translation>
    </message>
    <message id="light_effect_kb_14">
        <source>Twinkle</source>
        <translation>繁星</translation>
    </message>
    <message id="light_effect_kb_15">
        <source>Edge sweep</source>
        <translation>边缘扫描</translation>
    </message>
    <message id="light_effect_kb_16">
        <source>Soft light</source>
        <translation>柔光</translation>
    </message>
    <message id="light_effect_kb_17">
        <source>Ring rainbow</source>
        <translation>环形彩虹</translation>
    </message>
    <message id="light_effect_kb_25">
        <source>Column bloom</source>
        <translation>纵向绽放</translation>
    </message>
    <message id="light_effect_kb_27">
        <source>Custom lighting</source>
        <translation>自定义灯光</translation>
    </message>
    <message id="light_effect_kb_28">
        <source>Snake trail</source>
        <translation>蛇形拖尾</translation>
    </message>
    <message id="light_effect_kb_30">
        <source>Flash</source>
        <translation>闪烁</translation>
    </message>
    <message id="light_effect_kb_31">
        <source>Path burst</source>
        <translation>路径迸发</translation>
    </message>
    <message id="light_effect_kb_32">
        <source>Fade</source>
        <translation>渐隐</translation>
    </message>
    <message id="light_effect_kb_34">
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message id="light_effect_kb_35">
        <source>Four-colour breathing</source>
        <translation>四色呼吸</translation>
    </message>
    <message id="light_effect_kb_36">
        <source>Four-colour flash</source>
        <translation>四色闪烁</translation>
    </message>
    <message id="light_effect_sequence">
        <source>User light sequence</source>
        <translation>自定义灯效序列</translation>
    </message>
    <message id="light_effect_mouse_0">
        <source>Wave</source>
        <translation>波浪</translation>
    </message>
    <message id="light_effect_mouse_1">
        <source>Spectrum cycle</source>
        <translation>光谱循环</translation>
    </message>
    <message id="light_effect_mouse_2">
        <source>Four-colour breathing</source>
        <translation>四色呼吸</translation>
    </message>
    <message id="light_effect_mouse_3">
        <source>Flash</source>
        <translation>闪烁</translation>
    </message>
    <message id="light_effect_mouse_4">
        <source>Static</source>
        <translation>常亮</translation>
    </message>
    <message id="light_effect_mouse_5">
        <source>Four-colour flash</source>
        <translation>四色闪烁</translation>
    </message>
    <message id="light_effect_mouse_6">
        <source>Breathing</source>
        <translation>呼吸</translation>
    </message>
    <message id="light_effect_mouse_7">
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message id="light_effect_mouse_8">
        <source>Trail</source>
        <translation>拖尾</translation>
    </message>
    <message id="light_effect_pad_0">
        <source>Wave</source>
        <translation>波浪</translation>
    </message>
    <message id="light_effect_pad_1">
        <source>Spectrum cycle</source>
        <translation>光谱循环</translation>
    </message>
    <message id="light_effect_pad_2">
        <source>Breathing</source>
        <translation>呼吸</translation>
    </message>
    <message id="light_effect_pad_3">
        <source>Static</source>
        <translation>常亮</translation>
    </message>
    <message id="light_effect_pad_4">
        <source>Flash</source>
        <translation>闪烁</translation>
    </message>
    <message id="light_effect_pad_6">
        <source>Trail</source>
        <translation>拖尾</translation>
    </message>
    <message id="light_effect_pad_7">
        <source>Group trail</source>
        <translation>成对拖尾</translation>
    </message>
    <message id="light_effect_pad_8">
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message id="light_area_keys">
        <source>Keys</source>
        <translation>按键</translation>
    </message>
    <message id="light_area_wheel">
        <source>Wheel</source>
        <translation>滚轮</translation>
    </message>
    <message id="light_area_logo">
        <source>Logo</source>
        <translation>标志</translation>
    </message>
    <message id="light_area_rear">
        <source>Rear strip</source>
        <translation>尾部灯带</translation>
    </message>
    <message id="light_area_edge">
        <source>Edge</source>
        <translation>边缘</translation>
    </message>
    <message id="light_area_left_cup">
        <source>Left ear cup</source>
        <translation>左耳罩</translation>
    </message>
    <message id="light_area_right_cup">
        <source>Right ear cup</source>
        <translation>右耳罩</translation>
    </message>
    <message id="light_effect_title">
        <source>Effect</source>
        <translation>灯效</translation>
    </message>
    <message id="light_custom_title">
        <source>Custom group</source>
        <translation>自定义组</translation>
    </message>
    <message id="light_brightness">
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message id="light_speed">
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message id="light_direction">
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message id="light_dir_left">
        <source>Left</source>
        <translation>向左</translation>
    </message>
    <message id="light_dir_right">
        <source>Right</source>
        <translation>向右</translation>
    </message>
    <message id="light_multicolor">
        <source>Multicolour</source>
        <translation>多彩</translation>
    </message>
    <message id="light_colour">
        <source>Colour</source>
        <translation>颜色</translation>
    </message>
    <message id="light_colour_current">
        <source>Current colour</source>
        <translation>当前颜色</translation>
    </message>
    <message id="light_pallet_tip">
        <source>Click or drag to pick a colour</source>
        <translation>点击或拖动选取颜色</translation>
    </message>
    <message id="light_swatch_tip">
        <source>Preset colour</source>
        <translation>预设颜色</translation>
    </message>
    <message id="light_same_mode">
        <source>Sync all devices</source>
        <translation>同步所有设备</translation>
    </message>
    <message id="Light_Set">
        <source>Light settings</source>
        <translation>灯光设置</translation>
    </message>
    <message id="Overall_Light_Set">
        <source>Overall lighting: </source>
        <translation>整体灯光：</translation>
    </message>
    <message id="set_title">
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message id="set_launch_app">
        <source>Start with the desktop session</source>
        <translation>随桌面会话启动</translation>
    </message>
    <message id="set_language">
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message id="GetUpdateInfoText">
        <source>Checking for updates…</source>
        <translation>正在检查更新…</translation>
    </message>
    <message id="HaveUpdateInfoText">
        <source>Updates are available.</source>
        <translation>有可用的更新。</translation>
    </message>
    <message id="NoUpdateInfoText">
        <source>No update information is available.</source>
        <translation>没有可用的更新信息。</translation>
    </message>
    <message id="ISUpdateINGText">
        <source>Downloading updates…</source>
        <translation>正在下载更新…</translation>
    </message>
    <message id="UpdateIsLastText">
        <source>Everything is up to date. Last checked: </source>
        <translation>已是最新版本。上次检查：</translation>
    </message>
    <message id="UpdateUrlNotHttpsText">
        <source>The update server address must start with https://; no check was made.</source>
        <translation>更新服务器地址必须以 https:// 开头，未进行检查。</translation>
    </message>
    <message id="update_col_name">
        <source>Item</source>
        <translation>项目</translation>
    </message>
    <message id="update_col_current">
        <source>Installed</source>
        <translation>当前版本</translation>
    </message>
    <message id="update_col_new">
        <source>Available</source>
        <translation>最新版本</translation>
    </message>
    <message id="set_update_btn">
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message id="set_later_btn">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="set_update_confirm">
        <source>Download the ticked updates now?</source>
        <translation>现在下载勾选的更新吗？</translation>
    </message>
    <message id="FirmwareDownloadedText">
        <source>Downloaded, not installed: saved to %1</source>
        <translation>已下载，未安装：已保存到 %1</translation>
    </message>
    <message id="PackageHandedOverText">
        <source>Handed to the installer</source>
        <translation>已交给安装程序</translation>
    </message>
    <message id="PackageNotOpenedText">
        <source>No program could open the package; it is in %1</source>
        <translation>没有程序能打开安装包；它位于 %1</translation>
    </message>
    <message id="UpdateServiceUnreachableText">
        <source>Could not ask the update service.</source>
        <translation>无法询问更新服务。</translation>
    </message>
    <message id="UpdateSomeUncheckedText">
        <source>Some items could not be checked; the others are up to date.</source>
        <translation>部分项目无法检查；其余项目已是最新版本。</translation>
    </message>
    <message id="HaveUpdateSomeUncheckedText">
        <source>Updates are available; some items could not be checked.</source>
        <translation>有可用的更新；部分项目无法检查。</translation>
    </message>
    <message id="UpdateServerNotSetText">
        <source>No update server is set. Put its address as UpdateServerUrl in settings.ini (%1).</source>
        <translation>未设置更新服务器。请在 settings.ini（%1）中以 UpdateServerUrl 填写其地址。</translation>
    </message>
    <message id="UpdateCancelBtnText">
        <source>Cancel download</source>
        <translation>取消下载</translation>
    </message>
    <message id="DownloadCancelledText">
        <source>Download cancelled; nothing was kept.</source>
        <translation>下载已取消，未保留任何文件。</translation>
    </message>
    <message id="UpdateCloseAskText">
        <source>An update is being downloaded. Stop the download and close?</source>
        <translation>正在下载更新。要停止下载并关闭吗？</translation>
    </message>
    <message id="keyset_select_hint">
        <source>Click a key on the picture to choose what it does.</source>
        <translation>点击图片上的按键，设置它的功能。</translation>
    </message>
    <message id="keyset_function_label">
        <source>Function</source>
        <translation>功能</translation>
    </message>
    <message id="keyset_default_text">
        <source>The key does what it did when it left the factory.</source>
        <translation>按键恢复出厂时的功能。</translation>
    </message>
    <message id="keyset_mousekey_label">
        <source>Mouse button</source>
        <translation>鼠标按键</translation>
    </message>
    <message id="keyset_direction_label">
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message id="keyset_count_label">
        <source>Count</source>
        <translation>次数</translation>
    </message>
    <message id="keyset_count_tip">
        <source>How many steps one press sends (0-127)</source>
        <translation>每次按下发送的步数（0-127）</translation>
    </message>
    <message id="keyset_delay_label">
        <source>Delay</source>
        <translation>延时</translation>
    </message>
    <message id="keyset_speed_label">
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message id="keyset_nibble_tip">
        <source>A number from 0 to 15</source>
        <translation>0 到 15 的数字</translation>
    </message>
    <message id="keyset_mousedpi_label">
        <source>DPI action</source>
        <translation>DPI 动作</translation>
    </message>
    <message id="keyset_fire_interval_label">
        <source>Interval</source>
        <translation>间隔</translation>
    </message>
    <message id="keyset_fire_count_label">
        <source>Shots</source>
        <translation>连发次数</translation>
    </message>
    <message id="keyset_byte_tip">
        <source>A number from 0 to 255</source>
        <translation>0 到 255 的数字</translation>
    </message>
    <message id="keyset_key_label">
        <source>Key</source>
        <translation>按键</translation>
    </message>
    <message id="keyset_key_tip">
        <source>Click here, then press the key to send</source>
        <translation>点击此处，然后按下要发送的按键</translation>
    </message>
    <message id="keyset_btn_clear">
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message id="keyset_modifier_label">
        <source>Modifier</source>
        <translation>组合键</translation>
    </message>
    <message id="keyset_mod_none">
        <source>None</source>
        <translation>无</translation>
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
        <translation>点击按键框后在键盘上按下一个键；可再选择一个组合键与它一起发送。</translation>
    </message>
    <message id="keyset_media_label">
        <source>Media key</source>
        <translation>多媒体键</translation>
    </message>
    <message id="keyset_system_label">
        <source>System key</source>
        <translation>系统键</translation>
    </message>
    <message id="keyset_macro_label">
        <source>Macro</source>
        <translation>宏</translation>
    </message>
    <message id="keyset_macro_tip">
        <source>Macros are recorded on the Macros tab</source>
        <translation>宏在“宏”标签页中录制</translation>
    </message>
    <message id="keyset_macro_mode_label">
        <source>Play</source>
        <translation>播放方式</translation>
    </message>
    <message id="keyset_macro_cycle_label">
        <source>Repeat</source>
        <translation>循环</translation>
    </message>
    <message id="keyset_macro_cycle_unit">
        <source>times</source>
        <translation>次</translation>
    </message>
    <message id="keyset_gunkey_label">
        <source>Gun</source>
        <translation>枪械</translation>
    </message>
    <message id="keyset_combokey_label">
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message id="keyset_disable_text">
        <source>The key sends nothing.</source>
        <translation>按键不发送任何内容。</translation>
    </message>
    <message id="keyset_mouse_hint">
        <source>Numbers only. Delay and speed take 0 to 15.</source>
        <translation>只能输入数字。延时和速度取值 0 到 15。</translation>
    </message>
    <message id="keyset_btn_default">
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message id="keyset_btn_default_tip">
        <source>Show the key's factory function</source>
        <translation>显示按键的出厂功能</translation>
    </message>
    <message id="keyset_btn_cancel">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="keyset_btn_cancel_tip">
        <source>Show the key's stored function again</source>
        <translation>重新显示按键已保存的功能</translation>
    </message>
    <message id="keyset_btn_apply">
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message id="keyset_btn_apply_tip">
        <source>Keep the shown function for this key</source>
        <translation>为此按键保留所显示的功能</translation>
    </message>
    <message id="keyset_btn_prosave">
        <source>Save to device</source>
        <translation>保存到设备</translation>
    </message>
    <message id="keyset_btn_prosave_tip">
        <source>Write the changed keys and the macros to the device</source>
        <translation>将修改的按键和宏写入设备</translation>
    </message>
    <message id="keyset_fun_0">
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message id="keyset_fun_1">
        <source>Mouse button</source>
        <translation>鼠标按键</translation>
    </message>
    <message id="keyset_fun_2">
        <source>Wheel tilt</source>
        <translation>滚轮左右摆</translation>
    </message>
    <message id="keyset_fun_3">
        <source>Wheel scroll</source>
        <translation>滚轮滚动</translation>
    </message>
    <message id="keyset_fun_4">
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message id="keyset_fun_5">
        <source>Rapid fire</source>
        <translation>连发</translation>
    </message>
    <message id="keyset_fun_6">
        <source>Keyboard key</source>
        <translation>键盘按键</translation>
    </message>
    <message id="keyset_fun_7">
        <source>Media</source>
        <translation>多媒体</translation>
    </message>
    <message id="keyset_fun_8">
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message id="keyset_fun_9">
        <source>Macro</source>
        <translation>宏</translation>
    </message>
    <message id="keyset_fun_10">
        <source>Gun key</source>
        <translation>枪械键</translation>
    </message>
    <message id="keyset_fun_11">
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message id="keyset_fun_12">
        <source>Disable key</source>
        <translation>禁用按键</translation>
    </message>
    <message id="keyset_swing_left">
        <source>Left</source>
        <translation>向左</translation>
    </message>
    <message id="keyset_swing_right">
        <source>Right</source>
        <translation>向右</translation>
    </message>
    <message id="keyset_wheel_up">
        <source>Up</source>
        <translation>向上</translation>
    </message>
    <message id="keyset_wheel_down">
        <source>Down</source>
        <translation>向下</translation>
    </message>
    <message id="keyset_macro_mode_0">
        <source>Play once</source>
        <translation>播放一次</translation>
    </message>
    <message id="keyset_macro_mode_1">
        <source>Repeat while held</source>
        <translation>按住时循环</translation>
    </message>
    <message id="keyset_macro_mode_2">
        <source>Repeat until pressed again</source>
        <translation>循环直到再次按下</translation>
    </message>
    <message id="keyset_macro_mode_3">
        <source>Repeat until any key</source>
        <translation>循环直到按下任意键</translation>
    </message>
    <message id="keyset_macro_mode_count">
        <source>Play a number of times</source>
        <translation>播放指定次数</translation>
    </message>
    <message id="keyset_gunkey_0">
        <source>Gun 1</source>
        <translation>枪械 1</translation>
    </message>
    <message id="keyset_gunkey_1">
        <source>Gun 2</source>
        <translation>枪械 2</translation>
    </message>
    <message id="keyset_gunkey_2">
        <source>Gun 3</source>
        <translation>枪械 3</translation>
    </message>
    <message id="keyset_gunkey_3">
        <source>Gun 4</source>
        <translation>枪械 4</translation>
    </message>
    <message id="keyset_combokey_0">
        <source>Ctrl+O (Open)</source>
        <translation>Ctrl+O（打开）</translation>
    </message>
    <message id="keyset_combokey_1">
        <source>Ctrl+N (New)</source>
        <translation>Ctrl+N（新建）</translation>
    </message>
    <message id="keyset_combokey_2">
        <source>Ctrl+Z (Undo)</source>
        <translation>Ctrl+Z（撤销）</translation>
    </message>
    <message id="keyset_combokey_3">
        <source>Ctrl+S (Save)</source>
        <translation>Ctrl+S（保存）</translation>
    </message>
    <message id="keyset_combokey_4">
        <source>Ctrl+C (Copy)</source>
        <translation>Ctrl+C（复制）</translation>
    </message>
    <message id="keyset_combokey_5">
        <source>Ctrl+X (Cut)</source>
        <translation>Ctrl+X（剪切）</translation>
    </message>
    <message id="keyset_combokey_6">
        <source>Ctrl+V (Paste)</source>
        <translation>Ctrl+V（粘贴）</translation>
    </message>
    <message id="keyset_combokey_7">
        <source>Ctrl+F (Find)</source>
        <translation>Ctrl+F（查找）</translation>
    </message>
    <message id="keyset_combokey_8">
        <source>Ctrl+A (Select all)</source>
        <translation>Ctrl+A（全选）</translation>
    </message>
    <message id="keyset_combokey_9">
        <source>Ctrl+- (Zoom out)</source>
        <translation>Ctrl+-（缩小）</translation>
    </message>
    <message id="keyset_combokey_10">
        <source>Ctrl+= (Zoom in)</source>
        <translation>Ctrl+=（放大）</translation>
    </message>
    <message id="mouse_key_left">
        <source>Left Button</source>
        <translation>左键</translation>
    </message>
    <message id="mouse_key_middle">
        <source>Middle Button</source>
        <translation>中键</translation>
    </message>
    <message id="mouse_key_right">
        <source>Right Button</source>
        <translation>右键</translation>
    </message>
    <message id="mouse_key_forward">
        <source>Forward Button</source>
        <translation>前进键</translation>
    </message>
    <message id="mouse_key_back">
        <source>Back Button</source>
        <translation>后退键</translation>
    </message>
    <message id="mouse_key_DPI_add">
        <source>DPI Up</source>
        <translation>DPI 加</translation>
    </message>
    <message id="mouse_key_DPI_sub">
        <source>DPI Down</source>
        <translation>DPI 减</translation>
    </message>
    <message id="mouse_key_DPI_loop">
        <source>DPI Cycle</source>
        <translation>DPI 循环</translation>
    </message>
    <message id="mouse_key_left_Swing">
        <source>Tilt Left</source>
        <translation>向左摆动</translation>
    </message>
    <message id="mouse_key_right_Swing">
        <source>Tilt Right</source>
        <translation>向右摆动</translation>
    </message>
    <message id="mouse_key_up_Swing">
        <source>Wheel Up</source>
        <translation>滚轮向上</translation>
    </message>
    <message id="mouse_key_down_Swing">
        <source>Wheel Down</source>
        <translation>滚轮向下</translation>
    </message>
    <message id="mouse_key_fire_key">
        <source>Rapid Fire</source>
        <translation>连发键</translation>
    </message>
    <message id="mouse_key_shortcut_key">
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message id="mouse_key_smart_key">
        <source>Smart Key</source>
        <translation>智能键</translation>
    </message>
    <message id="mouse_key_DPI_shift">
        <source>DPI Shift</source>
        <translation>DPI 临时切换</translation>
    </message>
    <message id="media_text">
        <source>Media Player</source>
        <translation>媒体播放器</translation>
    </message>
    <message id="media_play">
        <source>Play/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message id="media_stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="media_prev">
        <source>Previous Track</source>
        <translation>上一曲</translation>
    </message>
    <message id="media_next">
        <source>Next Track</source>
        <translation>下一曲</translation>
    </message>
    <message id="media_vol_sub">
        <source>Volume Down</source>
        <translation>音量减</translation>
    </message>
    <message id="media_vol_add">
        <source>Volume Up</source>
        <translation>音量加</translation>
    </message>
    <message id="media_mute">
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message id="web_text">
        <source>Browser Home</source>
        <translation>浏览器主页</translation>
    </message>
    <message id="web_refresh">
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message id="wed_stop">
        <source>Stop Loading</source>
        <translation>停止加载</translation>
    </message>
    <message id="wed_back">
        <source>Browser Back</source>
        <translation>后退</translation>
    </message>
    <message id="wed_forward">
        <source>Browser Forward</source>
        <translation>前进</translation>
    </message>
    <message id="wed_favorite">
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message id="web_search">
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message id="media_mypc">
        <source>My Computer</source>
        <translation>我的电脑</translation>
    </message>
    <message id="media_calc">
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message id="media_mail">
        <source>Mail</source>
        <translation>邮件</translation>
    </message>
    <message id="system_power">
        <source>Power</source>
        <translation>电源</translation>
    </message>
    <message id="system_sleep">
        <source>Sleep</source>
        <translation>睡眠</translation>
    </message>
    <message id="system_wake_up">
        <source>Wake Up</source>
        <translation>唤醒</translation>
    </message>
    <message id="custem_cut">
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message id="custem_copy">
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message id="custem_paste">
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message id="custem_undo">
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message id="custem_select_all">
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message id="custem_find">
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message id="custem_new">
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message id="custem_save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="custem_open">
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message id="key_set_visible_text">
        <source>Disabled</source>
        <translation>已禁用</translation>
    </message>
    <message id="show_window">
        <source>Show Window</source>
        <translation>显示窗口</translation>
    </message>
    <message id="win_key_text">
        <source>Win Key</source>
        <translation>Win 键</translation>
    </message>
    <message id="Key_Set">
        <source>Assigned: </source>
        <translation>当前功能：</translation>
    </message>
    <message id="keyboard_key_LCtrl">
        <source>Left Ctrl</source>
        <translation>左 Ctrl</translation>
    </message>
    <message id="keyboard_key_LShift">
        <source>Left Shift</source>
        <translation>左 Shift</translation>
    </message>
    <message id="keyboard_key_LAlt">
        <source>Left Alt</source>
        <translation>左 Alt</translation>
    </message>
    <message id="keyboard_key_LWin">
        <source>Left Win</source>
        <translation>左 Win</translation>
    </message>
    <message id="keyboard_key_RCtrl">
        <source>Right Ctrl</source>
        <translation>右 Ctrl</translation>
    </message>
    <message id="keyboard_key_RShift">
        <source>Right Shift</source>
        <translation>右 Shift</translation>
    </message>
    <message id="keyboard_key_RAlt">
        <source>Right Alt</source>
        <translation>右 Alt</translation>
    </message>
    <message id="keyboard_key_RWin">
        <source>Right Win</source>
        <translation>右 Win</translation>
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
        <translation>回车</translation>
    </message>
    <message id="keyboard_key_Esc">
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message id="keyboard_key_BackSpace">
        <source>Backspace</source>
        <translation>退格</translation>
    </message>
    <message id="keyboard_key_Tab">
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message id="keyboard_key_Space">
        <source>Space</source>
        <translation>空格</translation>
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
        <translation>大写锁定</translation>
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
        <translation>截屏</translation>
    </message>
    <message id="keyboard_key_Scroll Lock">
        <source>Scroll Lock</source>
        <translation>滚动锁定</translation>
    </message>
    <message id="keyboard_key_Pause">
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message id="keyboard_key_Insert">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="keyboard_key_Home">
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message id="keyboard_key_Page Up">
        <source>Page Up</source>
        <translation>上翻页</translation>
    </message>
    <message id="keyboard_key_Delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="keyboard_key_End">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="keyboard_key_Page Down">
        <source>Page Down</source>
        <translation>下翻页</translation>
    </message>
    <message id="keyboard_key_Right">
        <source>Right</source>
        <translation>右方向键</translation>
    </message>
    <message id="keyboard_key_Left">
        <source>Left</source>
        <translation>左方向键</translation>
    </message>
    <message id="keyboard_key_Down">
        <source>Down</source>
        <translation>下方向键</translation>
    </message>
    <message id="keyboard_key_Up">
        <source>Up</source>
        <translation>上方向键</translation>
    </message>
    <message id="keyboard_key_Num Lock">
        <source>Num Lock</source>
        <translation>数字锁定</translation>
    </message>
    <message id="keyboard_key_Num /">
        <source>Num /</source>
        <translation>小键盘 /</translation>
    </message>
    <message id="keyboard_key_Num *">
        <source>Num *</source>
        <translation>小键盘 *</translation>
    </message>
    <message id="keyboard_key_Num -">
        <source>Num -</source>
        <translation>小键盘 -</translation>
    </message>
    <message id="keyboard_key_Num +">
        <source>Num +</source>
        <translation>小键盘 +</translation>
    </message>
    <message id="keyboard_key_Num Enter">
        <source>Num Enter</source>
        <translation>小键盘回车</translation>
    </message>
    <message id="keyboard_key_Num 1">
        <source>Num 1</source>
        <translation>小键盘 1</translation>
    </message>
    <message id="keyboard_key_Num 2">
        <source>Num 2</source>
        <translation>小键盘 2</translation>
    </message>
    <message id="keyboard_key_Num 3">
        <source>Num 3</source>
        <translation>小键盘 3</translation>
    </message>
    <message id="keyboard_key_Num 4">
        <source>Num 4</source>
        <translation>小键盘 4</translation>
    </message>
    <message id="keyboard_key_Num 5">
        <source>Num 5</source>
        <translation>小键盘 5</translation>
    </message>
    <message id="keyboard_key_Num 6">
        <source>Num 6</source>
        <translation>小键盘 6</translation>
    </message>
    <message id="keyboard_key_Num 7">
        <source>Num 7</source>
        <translation>小键盘 7</translation>
    </message>
    <message id="keyboard_key_Num 8">
        <source>Num 8</source>
        <translation>小键盘 8</translation>
    </message>
    <message id="keyboard_key_Num 9">
        <source>Num 9</source>
        <translation>小键盘 9</translation>
    </message>
    <message id="keyboard_key_Num 0">
        <source>Num 0</source>
        <translation>小键盘 0</translation>
    </message>
    <message id="keyboard_key_Decimal">
        <source>Num .</source>
        <translation>小键盘 .</translation>
    </message>
    <message id="keyboard_key_App">
        <source>Menu</source>
        <translation>菜单键</translation>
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
        <translation>日元键</translation>
    </message>
    <message id="keyboard_key_K107">
        <source>Num ,</source>
        <translation>小键盘 ,</translation>
    </message>
    <message id="keyboard_key_K131">
        <source>Muhenkan</source>
        <translation>无变换</translation>
    </message>
    <message id="keyboard_key_K132">
        <source>Henkan</source>
        <translation>变换</translation>
    </message>
    <message id="keyboard_key_K133">
        <source>Kana</source>
        <translation>假名</translation>
    </message>
    <message id="keyboard_key_K150">
        <source>Hanja</source>
        <translation>汉字键</translation>
    </message>
    <message id="keyboard_key_K151">
        <source>Hangul</source>
        <translation>韩/英切换</translation>
    </message>
    <message id="keyboard_key_Launch App2">
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message id="keyboard_key_Browaer Home">
        <source>Browser Home</source>
        <translation>浏览器主页</translation>
    </message>
    <message id="keyboard_key_Media Play Pause">
        <source>Play/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message id="keyboard_key_Browser Search">
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message id="keyboard_key_Launch Mail">
        <source>Mail</source>
        <translation>邮件</translation>
    </message>
    <message id="keyboard_key_Volume Up">
        <source>Volume Up</source>
        <translation>音量加</translation>
    </message>
    <message id="keyboard_key_Volume Mute">
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message id="keyboard_key_Media Stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="keyboard_key_Volume Down">
        <source>Volume Down</source>
        <translation>音量减</translation>
    </message>
    <message id="keyboard_key_Browser Favorites">
        <source>Favorites</source>
        <translation>收藏夹</translation>
    </message>
    <message id="keyboard_key_Browser ForWard">
        <source>Browser Forward</source>
        <translation>前进</translation>
    </message>
    <message id="keyboard_key_Browser Back">
        <source>Browser Back</source>
        <translation>后退</translation>
    </message>
    <message id="keyboard_key_Media Prev Track">
        <source>Previous Track</source>
        <translation>上一曲</translation>
    </message>
    <message id="keyboard_key_Media Next Track">
        <source>Next Track</source>
        <translation>下一曲</translation>
    </message>
    <message id="keyboard_key_Computer">
        <source>My Computer</source>
        <translation>我的电脑</translation>
    </message>
    <message id="keyboard_key_Browser Refresh">
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message id="keyboard_key_Launch Media Select">
        <source>Media Player</source>
        <translation>媒体播放器</translation>
    </message>
    <message id="keyboard_key_Power">
        <source>Power</source>
        <translation>电源</translation>
    </message>
    <message id="keyboard_key_Sleep">
        <source>Sleep</source>
        <translation>睡眠</translation>
    </message>
    <message id="keyboard_key_Wakeup">
        <source>Wake Up</source>
        <translation>唤醒</translation>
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
        <translation>游戏模式</translation>
    </message>
    <message id="keyboard_key_COLOR">
        <source>Light</source>
        <translation>灯光</translation>
    </message>
    <message id="light_custom_group">
        <source>Group %1</source>
        <translation>分组 %1</translation>
    </message>
    <message id="keyboard_system_report_rate">
        <source>Report rate</source>
        <translation>回报率</translation>
    </message>
    <message id="keyboard_system_switches">
        <source>Keyboard switches</source>
        <translation>键盘开关</translation>
    </message>
    <message id="keyboard_system_winlock">
        <source>Lock the Windows key</source>
        <translation>锁定 Windows 键</translation>
    </message>
    <message id="keyboard_system_wflag">
        <source>W key switch</source>
        <translation>W 键开关</translation>
    </message>
    <message id="keyboard_system_6flag">
        <source>6-key mode</source>
        <translation>六键模式</translation>
    </message>
    <message id="keyboard_system_repeat_rate">
        <source>Key repeat rate</source>
        <translation>按键重复速度</translation>
    </message>
    <message id="keyboard_system_rate_0">
        <source>Slow</source>
        <translation>慢</translation>
    </message>
    <message id="keyboard_system_rate_1">
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message id="keyboard_system_rate_2">
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message id="keyboard_system_rate_3">
        <source>Fastest</source>
        <translation>最快</translation>
    </message>
    <message id="keyboard_system_repeat_delay">
        <source>Key repeat delay</source>
        <translation>按键重复延迟</translation>
    </message>
    <message id="Repeat_Delay_Time">
        <source>Delay before repeat: </source>
        <translation>重复前延迟：</translation>
    </message>
    <message id="keyboard_system_repeat_try">
        <source>Try it</source>
        <translation>测试</translation>
    </message>
    <message id="Repeat_input_text">
        <source>Hold a key down here</source>
        <translation>在此按住一个键</translation>
    </message>
    <message id="keyboard_system_clear_repeat">
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message id="light_custom_all_on">
        <source>All keys on</source>
        <translation>全部点亮</translation>
    </message>
    <message id="light_custom_all_off">
        <source>All keys off</source>
        <translation>全部熄灭</translation>
    </message>
    <message id="tip_light_custom_all_on">
        <source>Light every key in the current colour</source>
        <translation>以当前颜色点亮所有按键</translation>
    </message>
    <message id="tip_light_custom_all_off">
        <source>Turn every key light off</source>
        <translation>熄灭所有按键灯光</translation>
    </message>
    <message id="macro_menu_left">
        <source>Left button</source>
        <translation>左键</translation>
    </message>
    <message id="macro_menu_right">
        <source>Right button</source>
        <translation>右键</translation>
    </message>
    <message id="macro_menu_middle">
        <source>Middle button</source>
        <translation>中键</translation>
    </message>
    <message id="macro_menu_forward">
        <source>Forward button</source>
        <translation>前进键</translation>
    </message>
    <message id="macro_menu_back">
        <source>Back button</source>
        <translation>后退键</translation>
    </message>
    <message id="macro_menu_down">
        <source>Insert press</source>
        <translation>插入按下</translation>
    </message>
    <message id="macro_menu_up">
        <source>Insert release</source>
        <translation>插入弹起</translation>
    </message>
    <message id="macro_menu_click">
        <source>Insert click</source>
        <translation>插入单击</translation>
    </message>
    <message id="macro_menu_edit">
        <source>Replace with the next key or button</source>
        <translation>替换为下一个按键或鼠标键</translation>
    </message>
    <message id="macro_list_caption">
        <source>Macro list</source>
        <translation>宏列表</translation>
    </message>
    <message id="macro_rename">
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message id="macro_tip_rename">
        <source>Give the selected macro the name in the box</source>
        <translation>将所选宏改为框中的名称</translation>
    </message>
    <message id="macro_add">
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message id="macro_delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="macro_import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="macro_export">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="macro_import_not_macro">
        <source>%s is not a macro file; nothing was imported.</source>
        <translation>%s 不是宏文件，未导入任何内容。</translation>
    </message>
    <message id="macro_import_too_large">
        <source>%s is too large to keep as a macro; nothing was imported.</source>
        <translation>%s 太大，无法保存为宏，未导入任何内容。</translation>
    </message>
    <message id="macro_import_unreadable">
        <source>%s cannot be read; nothing was imported.</source>
        <translation>无法读取 %s，未导入任何内容。</translation>
    </message>
    <message id="macro_save_failed">
        <source>The macro could not be saved; its file is unchanged.</source>
        <translation>宏未能保存，其文件保持不变。</translation>
    </message>
    <message id="macro_select_hint">
        <source>Select a macro in the list, or add a new one, to see and record its events.</source>
        <translation>在列表中选择一个宏，或新建一个宏，即可查看和录制它的事件。</translation>
    </message>
    <message id="macro_column_event">
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message id="macro_column_action">
        <source>Action</source>
        <translation>动作</translation>
    </message>
    <message id="macro_column_delay">
        <source>Delay (ms)</source>
        <translation>延时(毫秒)</translation>
    </message>
    <message id="macro_row_up">
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message id="macro_row_down">
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message id="macro_row_top">
        <source>To top</source>
        <translation>置顶</translation>
    </message>
    <message id="macro_row_bottom">
        <source>To bottom</source>
        <translation>置底</translation>
    </message>
    <message id="macro_row_delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="macro_row_delete_all">
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message id="macro_row_cancel">
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message id="macro_tip_cancel">
        <source>Discard the unsaved changes of this macro</source>
        <translation>放弃此宏未保存的修改</translation>
    </message>
    <message id="macro_row_save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="macro_record_caption">
        <source>Recording</source>
        <translation>录制</translation>
    </message>
    <message id="macro_record_start">
        <source>Record</source>
        <translation>开始录制</translation>
    </message>
    <message id="macro_record_stop">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="macro_fixed_delay">
        <source>Fixed delay</source>
        <translation>固定延时</translation>
    </message>
    <message id="macro_tip_fixed_delay">
        <source>Record every event with the fixed delay instead of the time between events</source>
        <translation>每个事件使用固定延时，而不是记录事件之间的时间</translation>
    </message>
    <message id="macro_unit_ms">
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message id="macro_window_only_hint">
        <source>Only the keys and buttons given to this window are recorded.</source>
        <translation>仅录制发送到本窗口的按键和鼠标按键。</translation>
    </message>
    <message id="macro_keys_reach_others_hint">
        <source>Keys are recorded from every program, and they still reach the other programs while recording.</source>
        <translation>录制所有程序中的按键；录制期间这些按键仍会发送到其他程序。</translation>
    </message>
    <message id="macro_insert_before">
        <source>Insert before the selected event</source>
        <translation>在所选事件之前插入</translation>
    </message>
    <message id="macro_insert_after">
        <source>Insert after the selected event</source>
        <translation>在所选事件之后插入</translation>
    </message>
    <message id="macro_insert_record_time">
        <source>Record time</source>
        <translation>记录延时</translation>
    </message>
    <message id="macro_tip_record_time">
        <source>Record the next keys with the time between them, or the fixed delay when it is ticked</source>
        <translation>录制接下来的按键，使用按键之间的时间；勾选固定延时时使用固定延时</translation>
    </message>
    <message id="macro_insert_fixed_time">
        <source>Fixed delay</source>
        <translation>固定延时</translation>
    </message>
    <message id="macro_tip_fixed_time">
        <source>Record the next keys with the fixed delay</source>
        <translation>录制接下来的按键，使用固定延时</translation>
    </message>
    <message id="macro_insert_no_time">
        <source>No delay</source>
        <translation>无延时</translation>
    </message>
    <message id="macro_tip_no_time">
        <source>Record the next keys without delays</source>
        <translation>录制接下来的按键，不加延时</translation>
    </message>
    <message id="macro_move_caption">
        <source>Insert a cursor move</source>
        <translation>插入光标移动</translation>
    </message>
    <message id="macro_tip_move_distance">
        <source>Distance of the move, 0 to 255</source>
        <translation>移动的距离，0 到 255</translation>
    </message>
    <message id="macro_move_left">
        <source>Left</source>
        <translation>左移</translation>
    </message>
    <message id="macro_move_right">
        <source>Right</source>
        <translation>右移</translation>
    </message>
    <message id="macro_move_up">
        <source>Up</source>
        <translation>上移</translation>
    </message>
    <message id="macro_move_down">
        <source>Down</source>
        <translation>下移</translation>
    </message>
    <message id="macro_action_down">
        <source>Press</source>
        <translation>按下</translation>
    </message>
    <message id="macro_action_up">
        <source>Release</source>
        <translation>松开</translation>
    </message>
    <message id="mouse_move_to_left_text">
        <source>Cursor left</source>
        <translation>光标左移</translation>
    </message>
    <message id="mouse_move_to_right_text">
        <source>Cursor right</source>
        <translation>光标右移</translation>
    </message>
    <message id="mouse_move_to_up_text">
        <source>Cursor up</source>
        <translation>光标上移</translation>
    </message>
    <message id="mouse_move_to_down_text">
        <source>Cursor down</source>
        <translation>光标下移</translation>
    </message>
    <message id="shoot_guns_caption">
        <source>Gun</source>
        <translation>枪械</translation>
    </message>
    <message id="shoot_gun_0_text">
        <source>Gun 1</source>
        <translation>枪械 1</translation>
    </message>
    <message id="shoot_gun_1_text">
        <source>Gun 2</source>
        <translation>枪械 2</translation>
    </message>
    <message id="shoot_gun_2_text">
        <source>Gun 3</source>
        <translation>枪械 3</translation>
    </message>
    <message id="shoot_gun_3_text">
        <source>Gun 4</source>
        <translation>枪械 4</translation>
    </message>
    <message id="shoot_bullets_caption">
        <source>Bullets</source>
        <translation>子弹</translation>
    </message>
    <message id="shoot_bullet_caption">
        <source>Bullet</source>
        <translation>子弹</translation>
    </message>
    <message id="shoot_prev_bullet">
        <source>Previous</source>
        <translation>上一发</translation>
    </message>
    <message id="shoot_next_bullet">
        <source>Next</source>
        <translation>下一发</translation>
    </message>
    <message id="shoot_x_amount">
        <source>Horizontal</source>
        <translation>水平偏移</translation>
    </message>
    <message id="shoot_y_amount">
        <source>Vertical</source>
        <translation>垂直偏移</translation>
    </message>
    <message id="shoot_delay">
        <source>Delay (ms)</source>
        <translation>延时（毫秒）</translation>
    </message>
    <message id="shoot_save">
        <source>Save bullet</source>
        <translation>保存子弹</translation>
    </message>
    <message id="shoot_reset">
        <source>Restore defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message id="shoot_import">
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message id="shoot_export">
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message id="shoot_import_refused_text">
        <source>The file is not a shooting pattern and was not imported.</source>
        <translation>该文件不是射击模式文件，未导入。</translation>
    </message>
    <message id="shoot_write_failed_text">
        <source>The shooting pattern could not be saved.</source>
        <translation>无法保存射击模式。</translation>
    </message>
    <message id="shoot_exported">
        <source>Shooting pattern exported to %1</source>
        <translation>射击模式已导出到 %1</translation>
    </message>
    <message id="mouse_setting_tab_dpi">
        <source>DPI</source>
        <translation>DPI 设置</translation>
    </message>
    <message id="mouse_setting_tab_report">
        <source>Polling rate and lift-off</source>
        <translation>回报率与静默高度</translation>
    </message>
    <message id="mouse_setting_tab_shoot">
        <source>Shooting assist</source>
        <translation>射击辅助</translation>
    </message>
    <message id="mouse_dpi_stages">
        <source>DPI stages</source>
        <translation>DPI 档位</translation>
    </message>
    <message id="mouse_dpi_stage_1">
        <source>Stage 1</source>
        <translation>档位 1</translation>
    </message>
    <message id="mouse_dpi_stage_2">
        <source>Stage 2</source>
        <translation>档位 2</translation>
    </message>
    <message id="mouse_dpi_stage_3">
        <source>Stage 3</source>
        <translation>档位 3</translation>
    </message>
    <message id="mouse_dpi_stage_4">
        <source>Stage 4</source>
        <translation>档位 4</translation>
    </message>
    <message id="mouse_dpi_stage_5">
        <source>Stage 5</source>
        <translation>档位 5</translation>
    </message>
    <message id="mouse_dpi_active">
        <source>Active</source>
        <translation>当前档位</translation>
    </message>
    <message id="mouse_setting_report_rate">
        <source>Polling rate</source>
        <translation>回报率</translation>
    </message>
    <message id="mouse_setting_lift_off">
        <source>Lift-off distance</source>
        <translation>静默高度</translation>
    </message>
    <message id="mouse_setting_lift_off_read">
        <source>Set on the mouse</source>
        <translation>鼠标当前设置</translation>
    </message>
    <message id="mouse_key_forward_g">
        <source>Forward Button</source>
        <translation>前进键</translation>
    </message>
    <message id="mouse_key_back_g">
        <source>Back Button</source>
        <translation>后退键</translation>
    </message>
    <message id="mouse_key_DPI_add_g">
        <source>DPI Up Button</source>
        <translation>DPI 加键</translation>
    </message>
    <message id="mouse_key_DPI_sub_g">
        <source>DPI Down Button</source>
        <translation>DPI 减键</translation>
    </message>
    <message id="mouse_key_G_key_g">
        <source>G Key</source>
        <translation>G 键</translation>
    </message>
    <message id="mouse_key_M8_key">
        <source>M8 Key</source>
        <translation>M8 键</translation>
    </message>
    <message id="device_tishi_text">
        <source>Click a button on the mouse picture to choose what it does.</source>
        <translation>点击鼠标图片上的按键，设置它的功能。</translation>
    </message>
    <message id="mouse_pointer_speed">
        <source>Pointer speed</source>
        <translation>指针移动速度</translation>
    </message>
    <message id="mouse_pointer_slow">
        <source>Slow</source>
        <translation>慢</translation>
    </message>
    <message id="mouse_pointer_fast">
        <source>Fast</source>
        <translation>快</translation>
    </message>
    <message id="mouse_pointer_precision">
        <source>Enhance pointer precision</source>
        <translation>提高指针精确度</translation>
    </message>
    <message id="mouse_pointer_wheel">
        <source>Wheel: lines per notch</source>
        <translation>滚轮：每格滚动行数</translation>
    </message>
    <message id="mouse_pointer_wheel_few">
        <source>Fewer</source>
        <translation>少</translation>
    </message>
    <message id="mouse_pointer_wheel_many">
        <source>More</source>
        <translation>多</translation>
    </message>
    <message id="mouse_pointer_scroll_page">
        <source>One screen per notch</source>
        <translation>每格滚动一屏</translation>
    </message>
    <message id="mouse_pointer_double_click">
        <source>Double-click speed</source>
        <translation>双击速度</translation>
    </message>
    <message id="keyboard_repeat_unsupported">
        <source>This desktop does not let programs change the key repeat; it is kept in the profile only.</source>
        <translation>当前桌面不允许程序更改按键重复，仅保存在配置文件中。</translation>
    </message>
    <message id="mouse_pointer_unsupported">
        <source>This desktop does not let programs change this setting; it is kept in the profile only.</source>
        <translation>当前桌面不允许程序更改此项设置，仅保存在配置文件中。</translation>
    </message>
    <message id="headset_sound_unavailable">
        <source>The headset's sound card was not found: changes cannot be made now. Once it is connected, these panels show the settings the card holds.</source>
        <translation>未找到耳机的声卡：现在无法更改这些设置。连接后，这些面板将显示声卡上的设置。</translation>
    </message>
    <message id="headset_sound_kept_only">
        <source>Kept only; not applied on this system</source>
        <translation>仅保存；在此系统上不生效</translation>
    </message>
    <message id="hs_eq_caption">
        <source>Equaliser</source>
        <translation>均衡器</translation>
    </message>
    <message id="hs_eq_preset_1">
        <source>Music</source>
        <translation>音乐</translation>
    </message>
    <message id="hs_eq_preset_2">
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message id="hs_eq_preset_3">
        <source>Movie</source>
        <translation>电影</translation>
    </message>
    <message id="hs_eq_preset_4">
        <source>Classical</source>
        <translation>古典</translation>
    </message>
    <message id="hs_eq_preset_5">
        <source>Flat</source>
        <translation>平直</translation>
    </message>
    <message id="hs_eq_preset_6">
        <source>FPS</source>
        <translation>射击</translation>
    </message>
    <message id="hs_eq_preset_7">
        <source>Bass</source>
        <translation>低音</translation>
    </message>
    <message id="hs_eq_preset_8">
        <source>Treble</source>
        <translation>高音</translation>
    </message>
    <message id="hs_eq_preset_9">
        <source>Rock</source>
        <translation>摇滚</translation>
    </message>
    <message id="hs_eq_preset_10">
        <source>Vocal</source>
        <translation>人声</translation>
    </message>
    <message id="hs_eq_preset_11">
        <source>Bass boost</source>
        <translation>重低音</translation>
    </message>
    <message id="hs_eq_preset_12">
        <source>Pop</source>
        <translation>流行</translation>
    </message>
    <message id="hs_eq_preset_13">
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message id="hs_eq_user_name">
        <source>New preset:</source>
        <translation>新预设：</translation>
    </message>
    <message id="hs_eq_save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="hs_eq_delete">
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message id="hs_mic_caption">
        <source>Microphone</source>
        <translation>麦克风</translation>
    </message>
    <message id="hs_monitor_caption">
        <source>Monitoring (hear your own voice)</source>
        <translation>监听（听到自己的声音）</translation>
    </message>
    <message id="hs_mute">
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message id="hs_voice_changer_on">
        <source>Change my voice</source>
        <translation>开启变声</translation>
    </message>
    <message id="hs_voice_preset_1">
        <source>Male</source>
        <translation>男声</translation>
    </message>
    <message id="hs_voice_preset_2">
        <source>Female</source>
        <translation>女声</translation>
    </message>
    <message id="hs_voice_preset_3">
        <source>Child</source>
        <translation>童声</translation>
    </message>
    <message id="hs_voice_preset_4">
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message id="hs_voice_changer_hint">
        <source>Switching the voice changer on turns the microphone echo off.</source>
        <translation>开启变声器时会关闭麦克风回声。</translation>
    </message>
    <message id="light_control_on">
        <source>Lighting control on</source>
        <translation>控制灯光</translation>
    </message>
    <message id="light_control_off">
        <source>Lighting control off</source>
        <translation>不控制灯光</translation>
    </message>
    <message id="skin_title">
        <source>Background skin</source>
        <translation>背景皮肤</translation>
    </message>
    <message id="skin_close_tip">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="skin_pictures">
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message id="skin_colours">
        <source>Colours</source>
        <translation>纯色</translation>
    </message>
    <message id="skin_custom">
        <source>Picture file…</source>
        <translation>自定义图片…</translation>
    </message>
    <message id="skin_reset">
        <source>Reset</source>
        <translation>恢复默认</translation>
    </message>
    <message id="skin_picture_unreadable">
        <source>This file cannot be shown as the background: choose a picture (PNG, JPEG, BMP or SVG) of at most %1 million pixels and at most %2 pixels on a side.</source>
        <translation>无法将此文件显示为背景：请选择不超过 %1 百万像素、每边不超过 %2 像素的图片（PNG、JPEG、BMP 或 SVG）。</translation>
    </message>
    <message id="device_no_access">
        <source>A VANTIRO device is plugged in, but this user is not allowed to use it.

To allow it, run this command in a terminal:
%1

Then unplug the device and plug it in again.</source>
        <translation>设备已连接，但当前用户没有使用它的权限。

请在终端中运行以下命令授予权限：
%1

然后拔下设备并重新插入。</translation>
    </message>
    <message id="window_title_message">
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message id="window_title_skin">
        <source>Background skin</source>
        <translation>背景皮肤</translation>
    </message>
    <message id="device_name_mouse">
        <source>Mouse</source>
        <translation>鼠标</translation>
    </message>
    <message id="device_name_keyboard">
        <source>Keyboard</source>
        <translation>键盘</translation>
    </message>
    <message id="device_name_mousepad">
        <source>Mouse pad</source>
        <translation>鼠标垫</translation>
    </message>
    <message id="device_name_headset">
        <source>Headset</source>
        <translation>耳机</translation>
    </message>
    <message id="panel_keyset_of_key">
        <source>Key assignment: %1</source>
        <translation>按键设置：%1</translation>
    </message>
    <message id="filter_profile_files">
        <source>Profile files</source>
        <translation>配置文件</translation>
    </message>
    <message id="filter_macro_files">
        <source>Macro files</source>
        <translation>宏文件</translation>
    </message>
    <message id="filter_shoot_files">
        <source>Shooting assist files</source>
        <translation>射击辅助文件</translation>
    </message>
    <message id="filter_picture_files">
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message id="menu_show_window">
        <source>Show window</source>
        <translation>显示窗口</translation>
    </message>
    <message id="tip_close_quit">
        <source>Close and quit the program</source>
        <translation>关闭并退出程序</translation>
    </message>
    <message id="keyboard_system_wflag_tip">
        <source>The keyboard swaps the W, A, S and D keys with the arrow keys while this is on.</source>
        <translation>开启后，键盘会将 W、A、S、D 键与方向键互换。</translation>
    </message>
    <message id="keyboard_system_6flag_tip">
        <source>The keyboard reports at most six keys pressed at once (besides Ctrl, Shift, Alt and the Windows key), as some older computers and start-up screens expect. Off: every key pressed at once is reported.</source>
        <translation>开启后，键盘同时最多报告六个按下的键（Ctrl、Shift、Alt 和 Windows 键除外），以适配部分旧电脑和开机设置界面。关闭时，同时按下的所有键都会被报告。</translation>
    </message>
    <message id="light_same_mode_tip">
        <source>Gives every connected device this lighting. Offered only while more than one device is connected and the chosen effect can be shared.</source>
        <translation>让所有已连接的设备使用此灯效。仅在连接了多个设备且所选灯效可以共享时提供。</translation>
    </message>
    <message id="focus_rules_switch">
        <source>Switch profiles with the focused application</source>
        <translation>随获得焦点的应用程序切换配置文件</translation>
    </message>
    <message id="focus_rules_edit">
        <source>Rules…</source>
        <translation>规则…</translation>
    </message>
    <message id="focus_rules_back">
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message id="focus_rule_application">
        <source>Application (window class or program)</source>
        <translation>应用程序（窗口类或程序名）</translation>
    </message>
    <message id="focus_rule_device">
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message id="focus_rule_profile">
        <source>Profile</source>
        <translation>配置文件</translation>
    </message>
    <message id="focus_rule_add">
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message id="focus_rule_save">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="focus_rule_remove">
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message id="focus_rule_row">
        <source>%1 → %2: %3</source>
        <translation>%1 → %2：%3</translation>
    </message>
    <message id="focus_kind_keyboard">
        <source>Keyboard</source>
        <translation>键盘</translation>
    </message>
    <message id="focus_kind_mouse">
        <source>Mouse</source>
        <translation>鼠标</translation>
    </message>
    <message id="focus_kind_mousepad">
        <source>Mouse pad</source>
        <translation>鼠标垫</translation>
    </message>
    <message id="focus_kind_headset">
        <source>Headset</source>
        <translation>耳机</translation>
    </message>
    <message id="focus_note_x11">
        <source>When an application has kept the focus for a second, its rule selects the profile; where no rule names it, the profile from before comes back.</source>
        <translation>应用程序获得焦点一秒后，按其规则选择配置文件；没有规则的应用程序获得焦点时，恢复之前的配置文件。</translation>
    </message>
    <message id="focus_note_gnome">
        <source>GNOME on Wayland does not tell programs which window has the focus. This needs a GNOME Shell extension that reports it; none is supplied.</source>
        <translation>Wayland 下的 GNOME 不向程序提供获得焦点的窗口。此功能需要一个报告焦点的 GNOME Shell 扩展，本程序未附带。</translation>
    </message>
    <message id="focus_note_kwin">
        <source>On Plasma (Wayland), enable the KWin script "Vantiro R88 focus" in System Settings → Window Management → KWin Scripts.</source>
        <translation>在 Plasma（Wayland）下，请在“系统设置 → 窗口管理 → KWin 脚本”中启用 KWin 脚本“Vantiro R88 focus”。</translation>
    </message>
    <message id="focus_note_wayland">
        <source>This Wayland desktop does not tell programs which window has the focus: a desktop script can report it on the session bus (com.vantiro.r88.Focus).</source>
        <translation>此 Wayland 桌面不向程序提供获得焦点的窗口：可由桌面脚本通过会话总线（com.vantiro.r88.Focus）报告。</translation>
    </message>
    <message id="focus_note_none">
        <source>There is no desktop session, so no application has the focus.</source>
        <translation>没有桌面会话，因此没有获得焦点的应用程序。</translation>
    </message>
</context>
</TS>
