#!/usr/bin/env python3
"""Writes the built-in language packs resources/files/lang/ZH.tr and DEBUG.tr.

Row format: number|English text|translation|status|notes, one row per line (LF), after a
header line. DEBUG holds every text reversed and prefixed with "是_", to find texts on screen
that miss the translation.
    python3 resources/tools/make_language_packs.py [RESOURCES]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ZH = [
    # languages, common buttons and words
    ("English", "英语"), ("Chinese", "中文"), ("Ok", "确定"), ("OK", "确定"), ("Cancel", "取消"),
    ("CANCEL", "取消"), ("Yes", "是"), ("No", "否"), ("Close", "关闭"), ("Save", "保存"), ("Save As", "另存为"),
    ("Delete", "删除"), ("Rename", "重命名"), ("RENAME", "重命名"), ("Duplicate", "复制"), ("Export", "导出"),
    ("Import (legacy)", "导入（旧版）"), ("Discard", "放弃"), ("Show", "显示"), ("Exit", "退出"),
    ("Minimize", "最小化"), ("Close App", "关闭应用"), ("BACK", "返回"), ("NEXT", "下一步"), ("DONE", "完成"),
    ("CREATE", "创建"), ("RESET", "重置"), ("Reset Window", "重置窗口"), ("Warning", "警告"), ("Message", "消息"),
    ("Title", "标题"), ("Error: ", "错误："), ("Unknown exception", "未知异常"), ("None", "无"), ("Default", "默认"),
    ("Current", "当前"), ("ALL", "全部"), ("OFF", "关"), ("Linked", "已关联"), ("Language", "语言"),
    ("Change Path", "更改路径"), ("Move Files", "移动文件"), ("Open File Location", "打开文件位置"),
    ("No File Selected", "未选择文件"), ("Unknown File", "未知文件"),
    # connection and status bar
    ("Ravix", "Ravix"), ("Ravix App", "Ravix 应用"), ("Ravix not connected", "Ravix 未连接"),
    ("Ravix Mini not connected", "Ravix Mini 未连接"), ("Ravix connected via USB", "Ravix 已通过 USB 连接"),
    ("Ravix Mini connected via USB", "Ravix Mini 已通过 USB 连接"), ("Not Connected", "未连接"),
    ("Check the driver configuration or device connections.", "请检查驱动程序配置或设备连接。"),
    ("Driver error: ", "驱动程序错误："), ("Device error: ", "设备错误："), ("Bus error: ", "总线错误："),
    ("Error creating bus", "创建总线时出错"), ("DCP Error", "DCP 错误"),
    ("Please try again and contact the device manufacturer if the problem persists.",
     "请重试；如果问题仍然存在，请联系设备制造商。"),
    # pages and tabs
    ("MIC", "麦克风"), ("MIXER", "混音器"), ("EFFECTS", "效果"), ("SAMPLER", "采样器"), ("LIGHTING", "灯光"),
    ("CONFIGURE", "配置"), ("ROUTING", "路由"), ("SYSTEM", "系统"), ("PROFILES", "配置文件"), ("SAMPLES", "采样"),
    ("PRESETS", "预设"), ("MIC PROFILES", "麦克风配置文件"), ("ICONS", "图标"), ("ICON", "图标"),
    ("FADERS", "推子"), ("INPUTS", "输入"), ("OUTPUTS", "输出"), ("MIX ASSIGNMENT", "混音分配"),
    ("MUTE OPTION", "静音选项"), ("COUGH BUTTON SETTINGS", "咳嗽键设置"), ("BEHAVIOR", "行为"),
    ("EQUALIZER", "均衡器"), ("GAIN", "增益"), ("MIC SETUP", "麦克风设置"), ("Mic Setup", "麦克风设置"),
    ("MIC TYPE", "麦克风类型"), ("MIC METER", "麦克风电平表"), ("STYLE", "样式"), ("PRESET", "预设"),
    ("GROUP", "组"), ("AMOUNT", "量"), ("ECHO", "回声"), ("WAVEFORM", "波形"), ("TUTORIAL", "教程"),
    ("WELCOME", "欢迎"), ("ABOUT RAVIX", "关于 RAVIX"), ("ANIMATIONS", "动画"), ("ANIMATION MODE", "动画模式"),
    ("GRADIENT MOD 1", "渐变调制 1"), ("GRADIENT MOD 2", "渐变调制 2"), ("WATERFALL SETTINGS", "瀑布设置"),
    ("HARDTUNE SOURCE", "音高校正源"), ("LINE OUT", "线路输出"), ("DRAG & DROP", "拖放"),
    ("your files here, or click here to browse", "文件到此处，或点击此处浏览"),
    ("TEXT SIZE", "文字大小"), ("TEXT", "文字"), ("DISPLAY COLOR", "显示颜色"), ("TOP COLOR", "顶部颜色"),
    ("BOTTOM COLOR", "底部颜色"), ("ACTIVE", "激活"), ("INACTIVE", "未激活"), ("INACTIVE OPTION", "未激活选项"),
    ("CHANNEL", "通道"), ("Apply To All", "应用到全部"), ("MIC PROFILES PATH", "麦克风配置文件路径"),
    # channels and mixes
    ("Channel 1", "通道 1"), ("Channel 2", "通道 2"), ("Channel 3", "通道 3"), ("Channel 4", "通道 4"),
    ("Mic", "麦克风"), ("Chat", "语音聊天"), ("Music", "音乐"), ("Game", "游戏"), ("Console", "主机"),
    ("Line In", "线路输入"), ("System", "系统"), ("Samples", "采样"), ("Headphones", "耳机"),
    ("Line Out", "线路输出"), ("Chat Mic", "聊天麦克风"), ("Sampler", "采样器"), ("Broadcast", "直播"),
    ("Stream", "直播"), ("Stream Mix", "直播混音"), ("Mix", "混音"), ("Bass", "低音"), ("Mid", "中音"),
    ("Treble", "高音"), ("Narrow", "窄"), ("Medium", "中"), ("Wide", "宽"), ("Hard", "强"), ("Natural", "自然"),
    ("The faders, counted from left to right", "推子，从左往右数"),
    ("This is what you hear in your headphones", "这是您在耳机中听到的声音"),
    ("what your stream audience hears", "您的直播观众听到的声音"),
    ("Control the level of various input channels", "控制各输入通道的电平"),
    ("Choose which USB device sends audio to that fader", "选择哪个 USB 设备向该推子发送音频"),
    ("Choose how the mute button on this fader behaves", "选择此推子上静音键的行为"),
    ("Choose what outputs the cough button will mute your mic too", "选择咳嗽键将您的麦克风静音的输出"),
    ("Select how you would like the cough button to behave", "选择咳嗽键的行为方式"),
    ("Links Mix A and Mix B sliders so they move proportionately to one another",
     "关联混音 A 与混音 B 滑块，使它们按比例一起移动"),
    ("Mute All", "全部静音"), ("Mute to Stream", "对直播静音"), ("Mute to Voice Chat", "对语音聊天静音"),
    ("Mute to Chat Mic", "对聊天麦克风静音"), ("Mute to Phones", "对耳机静音"), ("Mute to Line Out", "对线路输出静音"),
    ("Hold", "按住"), ("Toggle", "切换"),
    # effects
    ("Library", "图书馆"), ("Dark Bloom", "暗色绽放"), ("Music Club", "音乐俱乐部"), ("Real Plate", "真实板式"),
    ("Chapel", "教堂"), ("Hockey Arena", "冰球场"), ("Quarter", "四分音符"), ("Eighth", "八分音符"),
    ("Triplet", "三连音"), ("Ping Pong", "乒乓"), ("Classic Slap", "经典拍击"), ("MultiTap", "多抽头"),
    ("Megaphone", "扩音器"), ("Radio", "收音机"), ("On The Phone", "电话"), ("Overdrive", "过载"),
    ("Buzz Cutt", "嗡嗡削波"), ("Tweed", "粗花呢"), ("Robot 1", "机器人 1"), ("Robot 2", "机器人 2"),
    ("Robot 3", "机器人 3"), ("Save To Library", "保存到资源库"), ("Enter Preset Name", "输入预设名称"),
    ("Preset Name", "预设名称"), ("Sawtooth", "锯齿波"), ("Square", "方波"), ("Triangle", "三角波"),
    # lighting
    ("Ripple", "涟漪"), ("Simple", "简单"), ("Rainbow Retro", "复古彩虹"), ("Rainbow Bright", "明亮彩虹"),
    ("Rainbow Dark", "暗色彩虹"), ("Dim Active Color", "调暗激活颜色"), ("Alpha", "透明度"),
    ("Lighting settings that do not relate to any particular section but the device as a whole",
     "与特定区域无关、作用于整个设备的灯光设置"),
    # mic
    ("Set mic type and gain", "设置麦克风类型和增益"), ("Talk into the mic to ensure a proper level",
                                                          "对着麦克风说话以确保电平合适"),
    ("Clipping has occued, lower the microphones gain", "出现削波，请降低麦克风增益"),
    ("Please wait while phantom power charges / discharges", "幻象电源正在充电/放电，请稍候"),
    ("Enable Fine Tune", "启用微调"), ("Resets the frequency selection for each slider", "重置每个滑块的频率选择"),
    ("Mic Profile Name", "麦克风配置文件名称"), ("Mic Profile Folder", "麦克风配置文件夹"),
    ("New MicProfile", "新建麦克风配置文件"), ("All Ravix Mic Profile Files", "所有 Ravix 麦克风配置文件"),
    ("Are you sure you want to change the Mic Profile Path", "确定要更改麦克风配置文件路径吗"),
    ("The mic profile could not be parsed to a valid XML Element. Attempting Recovery...",
     "无法将麦克风配置文件解析为有效的 XML 元素。正在尝试恢复……"),
    ("Error Creating MicProfile Object", "创建麦克风配置文件对象时出错"),
    ("Error Creating MicProfileAutoSaver Object", "创建麦克风配置文件自动保存对象时出错"),
    # profiles and library
    ("New Profile", "新建配置文件"), ("Name Profile", "命名配置文件"), ("Name of Profile", "配置文件名称"),
    ("Profile Name", "配置文件名称"), ("New Profile Source", "新配置文件来源"),
    ("Would you like to create the new profile from the Current or Default Configuration?",
     "您想从当前配置还是默认配置创建新配置文件？"),
    ("Are you sure you want to delete ", "确定要删除 "), ("Are you sure you want to delete the profile ",
                                                           "确定要删除配置文件 "),
    ("Are you sure you want to overwrite the profile ", "确定要覆盖配置文件 "),
    ("Are you sure you want to delete the icon ", "确定要删除图标 "),
    ("Please select a profile to delete", "请选择要删除的配置文件"),
    ("You can not delete your currently loaded profile", "不能删除当前已加载的配置文件"),
    ("Delete Confirmation", "删除确认"), ("Overwrite Confirmation", "覆盖确认"), ("Unsaved Changes", "未保存的更改"),
    (" Has unsaved changes would you like to save before quitting?", " 有未保存的更改，退出前是否保存？"),
    (" A file with this name already exists would you like to overwrite it?", " 同名文件已存在，是否覆盖？"),
    ("File Already Exists", "文件已存在"), ("File Could Not Be Deleted", "无法删除文件"),
    ("File Could Not Be Moved", "无法移动文件"), ("File Could Not Be Renamed", "无法重命名文件"),
    ("The file could not be renamed as it contains invalid characters", "文件名包含无效字符，无法重命名"),
    (" could not be moved. This could be because the file is in use", " 无法移动。可能是文件正在使用中"),
    ("There are files contained in the old icon directory. Would you like to move them?",
     "旧图标目录中还有文件。是否移动它们？"),
    ("An unknown file was contained with in the RAVIX Profile Imported", "导入的 RAVIX 配置文件中包含未知文件"),
    ("Error Writing Default Profiles", "写入默认配置文件时出错"),
    ("An error occured while trying to write one or more of the default user profiles.",
     "写入一个或多个默认用户配置文件时出错。"),
    ("Error Writing Language Files", "写入语言文件时出错"),
    ("An error occured while trying to write one or more language files.", "写入一个或多个语言文件时出错。"),
    ("Parsing Error", "解析错误"), ("This text is already included in your list", "此文字已在您的列表中"),
    ("Text could not be added", "无法添加文字"), ("Enter Input Name", "输入名称"), ("Input Name", "输入名称"),
    # samples
    ("Audio File Not Supported", "不支持的音频文件"),
    ("The file you added is not currently supported by Ravix.", "Ravix 目前不支持您添加的文件。"),
    ("Analyzing Track", "正在分析音轨"), ("Plays the loaded sample", "播放已加载的采样"),
    ("Remove currently selected sample from button or stack", "从按键或堆栈中移除当前选中的采样"),
    ("Slide to adjust start and end points of sample playback", "滑动以调整采样播放的起点和终点"),
    ("Waveform display of your sample audio", "采样音频的波形显示"),
    ("Playback Engine is Not Ready", "播放引擎尚未就绪"),
    ("Please wait a few seconds while the playback engine initializes", "播放引擎正在初始化，请稍候几秒"),
    # folders
    ("Failed to Create Directory", "无法创建目录"), ("Directory Creation Error", "目录创建错误"),
    ("Error creating Directory", "创建目录时出错"),
    ("Ravix Application was unable to create ", "Ravix 应用无法创建 "),
    (" This is likely due to having insufficient permissions. ", " 这可能是由于权限不足。 "),
    ("Ravix Application was unable to create a directory. This is likely due to having insufficient permissions. ",
     "Ravix 应用无法创建目录。这可能是由于权限不足。 "),
    ("The Directory could not be created. This may be due to a permissions issue.", "无法创建目录。可能是权限问题。"),
    ("The Following Error Occured when creating a folder for application data: ", "为应用数据创建文件夹时出现以下错误："),
    # system page and dialogs
    ("Global Settings", "全局设置"), ("Help and Support", "帮助与支持"), ("Third Party Information", "第三方信息"),
    ("Driver Repair", "驱动修复"), ("Firmware", "固件"), ("Firmware Update", "固件更新"),
    ("Firmware management", "固件管理"), ("Firmware progress...", "固件进度……"), ("App Version", "应用版本"),
    ("Hardware Version", "硬件版本"), ("Serial", "序列号"), ("Load profile on app exit", "退出应用时加载配置文件"),
    ("On Exit", "退出时"), ("Ask Always", "总是询问"), ("Exit Always", "总是退出"),
    ("Language change will be applied on app restart", "语言更改将在应用重启后生效"),
    ("Would you like to exit the app or minimize it to the tray", "您想退出应用还是将其最小化到托盘？"),
    ("Checking For Updates", "正在检查更新"), ("Downloading Update", "正在下载更新"),
    ("Update Download Failed", "更新下载失败"), ("Could not download update. Received Status Code: ",
                                                 "无法下载更新。收到的状态码："),
    ("Installing Update On Device", "正在设备上安装更新"), ("Device is Verifying Update", "设备正在验证更新"),
    ("Verifying ...", "正在验证……"), ("Update error: ", "更新错误："), ("Error uploading data", "上传数据时出错"),
    ("An error occurred. Programmed data verification failed.", "发生错误。写入数据校验失败。"),
    ("An error occurred:", "发生错误："), ("File Upload", "文件上传"), ("Analytics", "分析"),
    ("RAVIX Analytics Policy", "RAVIX 数据分析政策"),
    ("I would like to participate in the analytics collection", "我愿意参与数据分析收集"),
    ("Left click on a component to navigate to the settings for that component.", "左键单击组件可转到该组件的设置。"),
    ("Right click on a component to navigate to the lighting options for that component.",
     "右键单击组件可转到该组件的灯光选项。"),
    # stream deck
    ("Connect To Stream Deck", "连接到 Stream Deck"), ("Connected to Stream Deck", "已连接到 Stream Deck"),
    ("Not Connected to Stream Deck App", "未连接到 Stream Deck 应用"),
    ("Failed to Connect to Stream Deck Application", "无法连接到 Stream Deck 应用"),
    ("Connection Failure", "连接失败"), ("Second PC Not Found", "未找到第二台电脑"),
    ("The specified second computer: ", "指定的第二台电脑："), (" could not be found", " 未找到"),
]

HEADER = "|phrase|%s|%sStatus|%sNotes\n"


def write(root, code, rows):
    seen = set()
    lines = [HEADER % (code, code, code)]
    for n, (key, text) in enumerate(rows, 1):
        assert "|" not in key + text and "\n" not in key + text, key
        assert key not in seen, key
        seen.add(key)
        lines.append("%d|%s|%s|Done|\n" % (n, key, text))
    out = os.path.join(root, "files", "lang")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, code + ".tr"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..")
    write(resources, "ZH", ZH)
    write(resources, "DEBUG", [(key, "是_" + key[::-1]) for key, _ in ZH])
