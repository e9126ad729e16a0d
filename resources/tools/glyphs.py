"""Line icons on a 24 x 24 grid. Each entry is an SVG fragment drawn inside a group that
strokes with the icon colour; "{c}" stands for that colour where a part is filled."""

import captions

_file = '<path d="M6 3h8l4 4v14H6z"/><path d="M14 3v4h4"/>'
_folder = '<path d="M3 6.5V19h18V8.5h-9l-2-2z"/>'
_mic = ('<rect x="9" y="3" width="6" height="11" rx="3"/><path d="M6 11a6 6 0 0 0 12 0"/>'
        '<path d="M12 17v4M8.5 21h7"/>')
_headphone = ('<path d="M4 15v-3a8 8 0 0 1 16 0v3"/><rect x="3.5" y="14" width="4" height="6.5" rx="1.5"/>'
              '<rect x="16.5" y="14" width="4" height="6.5" rx="1.5"/>')
_note = '<path d="M9 18V5l10-2v13"/><circle cx="6.5" cy="18" r="2.5"/><circle cx="16.5" cy="16" r="2.5"/>'
_cd = '<circle cx="12" cy="12" r="9"/><circle cx="12" cy="12" r="2.5"/>'
_chat = '<path d="M4 5h16v11H10l-5 4v-4H4z"/>'
_loop = '<path d="M5 12a7 7 0 0 1 12-5l2 2M19 12a7 7 0 0 1-12 5l-2-2"/><path d="M19 4v5h-5M5 20v-5h5"/>'
_wave = '<path d="M3 12h2l2-6 3 12 3-9 2 6 2-3h4"/>'
_bulb = ('<path d="M9 17h6M10 20.5h4"/><path d="M8.5 14.5A6 6 0 1 1 15.5 14.5c-.8.7-1 1.5-1 2.5h-5'
         'c0-1-.2-1.8-1-2.5z"/>')
_video = '<rect x="3" y="6" width="13" height="12" rx="2"/><path d="M16 10l5-3v10l-5-3z"/>'
_usb = ('<path d="M12 3v15"/><path d="M9.5 6L12 3l2.5 3z" fill="{c}"/><path d="M12 14l-5-3V8"/>'
        '<path d="M12 12l5-3V6.5"/><rect x="15.5" y="4.5" width="3" height="2.5"/>'
        '<circle cx="7" cy="7" r="1.3"/><circle cx="12" cy="19.5" r="1.8" fill="{c}"/>')
_upload = '<path d="M12 15V4M7 9l5-5 5 5"/><path d="M4 15v5h16v-5"/>'
_download = '<path d="M12 4v11M7 10l5 5 5-5"/><path d="M4 15v5h16v-5"/>'
_gear = ('<circle cx="12" cy="12" r="3"/><path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1'
         'M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1"/><circle cx="12" cy="12" r="6.5"/>')
_person = '<circle cx="12" cy="8" r="4"/><path d="M4 21a8 8 0 0 1 16 0"/>'
_fader = ('<path d="M7 3v18M17 3v18"/><rect x="4.5" y="13" width="5" height="4" rx="1" fill="{c}"/>'
          '<rect x="14.5" y="6" width="5" height="4" rx="1" fill="{c}"/>')
_edit = '<path d="M4 20h4L19 9l-4-4L4 16z"/><path d="M13 7l4 4"/>'
_trash = '<path d="M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14"/><path d="M10 11v6M14 11v6"/>'
_play = '<path d="M8 5v14l11-7z" fill="{c}"/>'
_info = '<circle cx="12" cy="12" r="9"/><path d="M12 11v6"/><circle cx="12" cy="7.5" r="1" fill="{c}"/>'
_caution = '<path d="M12 3l10 18H2z"/><path d="M12 10v5"/><circle cx="12" cy="18" r="1" fill="{c}"/>'
_link = ('<path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1"/>'
         '<path d="M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1"/>')
_wrench = ('<path d="M14.5 6.5a4 4 0 0 0 5 5L21 10a6 6 0 0 1-7.5 3.5L6 21l-3-3 7.5-7.5A6 6 0 0 1 14 3z"/>')
_lightning = '<path d="M13 2L5 13h6l-1 9 8-11h-6z"/>'
_meter = ('<rect x="4" y="4" width="4" height="16"/><rect x="10" y="9" width="4" height="11"/>'
          '<rect x="16" y="13" width="4" height="7"/>')
_star = '<path d="M12 3l2.7 5.6 6.1.9-4.4 4.3 1 6.1L12 17l-5.4 2.9 1-6.1-4.4-4.3 6.1-.9z"/>'


def _channel(n):
    return ('<rect x="3" y="3" width="18" height="18" rx="3"/>' +
            captions.text_svg(str(n), 12, 12, 9, "{c}", bold=True))


def _sample(corner):
    cells = {"tl": (0, 0), "tr": (1, 0), "bl": (0, 1), "br": (1, 1)}
    out = ""
    for key, (cx, cy) in cells.items():
        x, y = 4 + cx * 9, 4 + cy * 9
        fill = ' fill="{c}"' if key == corner else ''
        out += '<rect x="%d" y="%d" width="7" height="7" rx="1.2"%s/>' % (x, y, fill)
    return out


def _menu_text(glyph, word, as_path):
    if as_path:
        # Starts where the text variant's does, clear of the glyph.
        caption = captions.text_svg(word, 26 + captions.text_width(word, 8) / 2, 12, 8, "{c}")
    else:
        caption = ('<text x="26" y="16" font-family="Play" font-size="11" fill="{c}" stroke="none">%s</text>'
                   % word)
    return '<g>%s</g>%s' % (glyph, caption)


# name -> (fragment, view width); view height is 24
ICONS = {
    "about": (_info, 24),
    "add": ('<path d="M12 5v14M5 12h14"/>', 24),
    "analytics": ('<path d="M3 20h18"/><path d="M5 16l5-5 4 3 6-7"/>', 24),
    "ARROW_LEFT": ('<path d="M15 5l-7 7 7 7"/>', 24),
    "ARROW_RIGHT": ('<path d="M9 5l7 7-7 7"/>', 24),
    "arrow": ('<path d="M5 12h14M13 6l6 6-6 6"/>', 24),
    "auto": ('<circle cx="12" cy="12" r="9"/>' + captions.text_svg("A", 12, 12, 8, "{c}", bold=True), 24),
    "bass": ('<path d="M16 3l3 3-7 7"/><path d="M12 13c-3-1-7 1-7 4.5S8 22 11 20s2-5 1-7z"/>'
             '<path d="M8 17l2 2"/>', 24),
    "bell": ('<path d="M6 17V11a6 6 0 0 1 12 0v6l2 2H4z"/><path d="M10 21h4"/>', 24),
    "Bilibili_logo": ('<rect x="3" y="7" width="18" height="13" rx="3"/><path d="M8 3l3 4M16 3l-3 4"/>'
                      '<path d="M9 12v2M15 12v2"/>', 24),
    "caution_1": (_caution, 24),
    "caution": ('<circle cx="12" cy="12" r="9"/><path d="M12 7v6"/><circle cx="12" cy="16.5" r="1" fill="{c}"/>', 24),
    "cd2": (_cd + '<path d="M12 5.5a6.5 6.5 0 0 1 6.5 6.5"/>', 24),
    "cd3": (_cd + '<path d="M5.5 12A6.5 6.5 0 0 1 12 5.5M18.5 12a6.5 6.5 0 0 1-6.5 6.5"/>', 24),
    "cd": (_cd, 24),
    "chain": (_link, 24),
    "chat2": (_chat + '<path d="M8 9h8M8 12h5"/>', 24),
    "chat3": ('<path d="M3 4h13v9H8l-4 3v-3H3z"/><path d="M18 8h3v9h-1v3l-4-3h-6v-2"/>', 24),
    "chat": (_chat, 24),
    "click": ('<path d="M9 9l11 4-5 1.5L13 20z"/><path d="M6 3v3M3 6h3M4 4l2 2"/>', 24),
    "control": ('<circle cx="8" cy="8" r="3"/><circle cx="16" cy="16" r="3"/><path d="M11 8h10M3 16h10"/>'
                '<path d="M3 8h2M19 16h2"/>', 24),
    "copy": ('<rect x="8" y="8" width="12" height="13" rx="1.5"/><path d="M16 8V4H4v13h4"/>', 24),
    "crop": ('<path d="M6 2v16h16"/><path d="M2 6h16v16"/>', 24),
    "cursor": ('<path d="M6 3l12 8-5.5 1.5L15 19l-2.5 1.5-2.5-6.5L6 17z"/>', 24),
    "delete": (_trash, 24),
    "dimmed2": (_bulb + '<path d="M3 3l18 18" stroke-opacity="0.5"/>', 24),
    "discord": ('<path d="M5 7c4-2 10-2 14 0l2 10c-2 2-4 2.5-5.5 2.5L14 17h-4l-1.5 2.5C7 19.5 5 19 3 17z"/>'
                '<circle cx="9" cy="13" r="1.3" fill="{c}"/><circle cx="15" cy="13" r="1.3" fill="{c}"/>', 24),
    "download": (_download, 24),
    "Driver_Repair_icon02": (_wrench + '<circle cx="18" cy="18" r="3.5"/>', 24),
    "Driver_repair_icon": (_wrench, 24),
    "drum": ('<ellipse cx="12" cy="9" rx="8" ry="3"/><path d="M4 9v7c0 1.7 3.6 3 8 3s8-1.3 8-3V9"/>'
             '<path d="M7 2l4 6M17 2l-4 6"/>', 24),
    "echo": ('<circle cx="6" cy="12" r="2" fill="{c}"/><path d="M10 8a5 5 0 0 1 0 8M14 5a9 9 0 0 1 0 14'
             'M18 3a12 12 0 0 1 0 18"/>', 24),
    "edit2": (_edit + '<path d="M12 20h8"/>', 24),
    "edit": (_edit, 24),
    "EXPANDER": ('<path d="M4 20L20 4"/><path d="M4 20h16" stroke-opacity="0.5"/><path d="M4 4v16" stroke-opacity="0.5"/>', 24),
    "fader2": ('<path d="M12 3v18"/><rect x="8" y="9" width="8" height="5" rx="1" fill="{c}"/>', 24),
    "fader": (_fader, 24),
    "file2": (_file + '<path d="M9 12h6M9 15h6M9 18h4"/>', 24),
    "file3_1": (_file + '<path d="M12 11v7M9 15l3 3 3-3"/>', 24),
    "file3": (_file + '<path d="M12 18v-7M9 14l3-3 3 3"/>', 24),
    "file4": (_file + '<circle cx="12" cy="15" r="2.5"/>', 24),
    "file": (_file, 24),
    "folder2": (_folder + '<path d="M12 11v6M9 14h6"/>', 24),
    "folder3": (_folder + '<path d="M3 10h18"/>', 24),
    "folder": (_folder, 24),
    "gift": ('<rect x="3" y="8" width="18" height="4"/><path d="M5 12v9h14v-9M12 8v13"/>'
             '<path d="M12 8c-2-5-7-4-5-1 1 1 5 1 5 1zM12 8c2-5 7-4 5-1-1 1-5 1-5 1z"/>', 24),
    "globe": ('<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/><ellipse cx="12" cy="12" rx="4" ry="9"/>', 24),
    "guide": ('<path d="M4 4h6a2 2 0 0 1 2 2v14a2 2 0 0 0-2-2H4zM20 4h-6a2 2 0 0 0-2 2v14a2 2 0 0 1 2-2h6z"/>', 24),
    "guitar": ('<path d="M19 2l3 3-8 8"/><path d="M13 11c-3-2-8 0-9 4s3 8 7 7 6-5 4-8z"/><circle cx="10" cy="16" r="1.5"/>', 24),
    "harp": ('<path d="M6 21V3c6 2 9 7 12 14l-12 4"/><path d="M9 6v14M12 8v11M15 12v6"/>', 24),
    "headphone": (_headphone, 24),
    "Headphones_Icon": (_headphone + '<path d="M10 18h4"/>', 24),
    "heart": ('<path d="M12 20s-8-5-8-11a4.5 4.5 0 0 1 8-2.5A4.5 4.5 0 0 1 20 9c0 6-8 11-8 11z"/>', 24),
    "home": ('<path d="M3 11l9-8 9 8"/><path d="M5 10v10h5v-6h4v6h5V10"/>', 24),
    "icon_channel_1": (_channel(1), 24),
    "icon_channel_2": (_channel(2), 24),
    "icon_channel_3": (_channel(3), 24),
    "icon_channel_4": (_channel(4), 24),
    "Icon_NoLink": (_link + '<path d="M4 4l16 16"/>', 24),
    "info": (_info, 24),
    "information": ('<rect x="3" y="3" width="18" height="18" rx="3"/><path d="M12 11v6"/>'
                    '<circle cx="12" cy="7.5" r="1" fill="{c}"/>', 24),
    "input_add": ('<path d="M3 12h10M9 8l4 4-4 4"/><path d="M14 4h6v16h-6"/><path d="M19 2v4M17 4h4"/>', 24),
    "level": (_meter, 24),
    "lightbulb2": (_bulb + '<path d="M12 1v1.5M3 10h1.5M19.5 10H21M5 4l1 1M19 4l-1 1"/>', 24),
    "lightbulb": (_bulb, 24),
    "lightning": (_lightning, 24),
    "link_Icon": (_link, 24),
    "list": ('<path d="M8 6h13M8 12h13M8 18h13"/><circle cx="4" cy="6" r="1" fill="{c}"/>'
             '<circle cx="4" cy="12" r="1" fill="{c}"/><circle cx="4" cy="18" r="1" fill="{c}"/>', 24),
    "lock": ('<rect x="5" y="11" width="14" height="10" rx="2"/><path d="M8 11V7a4 4 0 0 1 8 0v4"/>', 24),
    "loop2": (_loop + '<circle cx="12" cy="12" r="1.5" fill="{c}"/>', 24),
    "loop3": ('<path d="M4 9h13l-3-3M20 15H7l3 3"/>', 24),
    "loop4": ('<path d="M17 4l3 3-3 3"/><path d="M4 11V9a2 2 0 0 1 2-2h14M7 20l-3-3 3-3"/>'
              '<path d="M20 13v2a2 2 0 0 1-2 2H4"/>', 24),
    "loop5": ('<path d="M21 12a9 9 0 1 1-3-6.7"/><path d="M21 3v6h-6"/>', 24),
    "loop6": ('<path d="M3 12a9 9 0 1 0 3-6.7"/><path d="M3 3v6h6"/>', 24),
    "loop": (_loop, 24),
    "mail": ('<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 7l9 6 9-6"/>', 24),
    "manage_folder": (_folder + '<circle cx="15" cy="14" r="2"/><path d="M15 10.5v1M15 16.5v1M11.5 14h1M17.5 14h1"/>', 24),
    "manual": ('<path d="M5 4a2 2 0 0 1 2-2h12v17H7a2 2 0 0 0-2 2z"/><path d="M5 21a2 2 0 0 1 2-2h12v3H7"/>'
               '<path d="M9 7h6M9 10h4"/>', 24),
    "menu_audio": (_wave, 24),
    "menu_audio_text_path": (_menu_text(_wave, "AUDIO", True), 72),
    "menu_audio_text": (_menu_text(_wave, "AUDIO", False), 72),
    "menu_checkmark": ('<path d="M5 12.5l4.5 4.5L19 7.5"/>', 24),
    "menu_delete": (_trash, 24),
    "menu_duplicate": ('<rect x="8" y="8" width="12" height="12" rx="1.5"/><path d="M16 8V4H4v12h4"/>'
                       '<path d="M14 11v6M11 14h6"/>', 24),
    "menu_light": (_bulb, 24),
    "menu_light_text_path": (_menu_text(_bulb, "LIGHT", True), 72),
    "menu_light_text": (_menu_text(_bulb, "LIGHT", False), 72),
    "menu_new": (_file + '<path d="M12 11v7M8.5 14.5h7"/>', 24),
    "menu_routing": ('<circle cx="5" cy="6" r="2"/><circle cx="5" cy="18" r="2"/><circle cx="19" cy="12" r="2"/>'
                     '<path d="M7 6c6 0 5 6 10 6M7 18c6 0 5-6 10-6"/>', 24),
    "menu_routing_text_path": (_menu_text('<circle cx="5" cy="6" r="2"/><circle cx="5" cy="18" r="2"/>'
                                          '<circle cx="19" cy="12" r="2"/><path d="M7 6c6 0 5 6 10 6M7 18c6 0 5-6 10-6"/>',
                                          "ROUTING", True), 84),
    "menu_routing_text": (_menu_text('<circle cx="5" cy="6" r="2"/><circle cx="5" cy="18" r="2"/>'
                                     '<circle cx="19" cy="12" r="2"/><path d="M7 6c6 0 5 6 10 6M7 18c6 0 5-6 10-6"/>',
                                     "ROUTING", False), 84),
    "menu_save": ('<path d="M4 4h13l3 3v13H4z"/><path d="M8 4v5h7V4M8 20v-6h8v6"/>', 24),
    "menu_system": (_gear, 24),
    "menu_system_text_path": (_menu_text(_gear, "SYSTEM", True), 80),
    "menu_system_text": (_menu_text(_gear, "SYSTEM", False), 80),
    "meter": (_meter + '<path d="M2 22h20"/>', 24),
    "metronome": ('<path d="M9 3h6l4 18H5z"/><path d="M12 16l5-10"/><path d="M7 17h10"/>', 24),
    "mic2": ('<rect x="9" y="2" width="6" height="10" rx="3"/><path d="M7 9.5a5 5 0 0 0 10 0"/>'
             '<path d="M12 15v6M7 21h10"/>', 24),
    "mic3": ('<circle cx="14" cy="8" r="5"/><path d="M10.5 11.5L3 20l1 1 8.5-7.5"/>', 24),
    "mic_setup": (_mic + '<path d="M19 3v4M17 5h4"/>', 24),
    "mic": (_mic, 24),
    "money": ('<rect x="2" y="6" width="20" height="12" rx="2"/><circle cx="12" cy="12" r="3"/>'
              '<path d="M5 9v6M19 9v6"/>', 24),
    "music": (_note, 24),
    "newplay": ('<circle cx="12" cy="12" r="9"/><path d="M10 8v8l6-4z" fill="{c}"/>', 24),
    "nolight_path": (_bulb + '<path d="M3 3l18 18"/>', 24),
    "nolight": (_bulb + '<path d="M3 3l18 18"/>', 24),
    "note2": ('<path d="M9 18V4l8 3"/><circle cx="6.5" cy="18" r="2.5"/>', 24),
    "note": ('<path d="M12 17V3l6 2"/><circle cx="9.5" cy="17" r="2.5"/>', 24),
    "person": (_person, 24),
    "photo": ('<rect x="3" y="4" width="18" height="16" rx="2"/><circle cx="9" cy="10" r="2"/>'
              '<path d="M3 18l5-5 4 4 3-3 6 5"/>', 24),
    "play": (_play, 24),
    "premium": ('<path d="M3 8l4.5 4L12 5l4.5 7L21 8l-2 11H5z"/>', 24),
    "question": ('<circle cx="12" cy="12" r="9"/><path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.4-1 1-1 1.7v.5"/>'
                 '<circle cx="12" cy="17" r="1" fill="{c}"/>', 24),
    "register_ravix": ('<rect x="4" y="3" width="16" height="18" rx="2"/><path d="M8 8h8M8 12h8M8 16h4"/>'
                       '<path d="M15 17l1.5 1.5L20 15"/>', 24),
    "rings": ('<circle cx="9" cy="12" r="5.5"/><circle cx="15" cy="12" r="5.5"/>', 24),
    "rocksign": ('<path d="M8 21v-6l-2-3V6a1.2 1.2 0 0 1 2.4 0v5M8.4 11V4a1.2 1.2 0 0 1 2.4 0v7M15.6 11V4'
                 'a1.2 1.2 0 0 1 2.4 0v9c0 4-2 6-3 8M10.8 11h4.8"/>', 24),
    "sample_bl": (_sample("bl"), 24),
    "sample_br": (_sample("br"), 24),
    "sample_down": ('<path d="M6 9l6 6 6-6"/>', 24),
    "sample_tl": (_sample("tl"), 24),
    "sample_tr": (_sample("tr"), 24),
    "sample_up": ('<path d="M6 15l6-6 6 6"/>', 24),
    "scale": ('<path d="M12 3v18M7 21h10M4 7h16"/><path d="M4 7l-2.5 6h5zM20 7l-2.5 6h5z"/>', 24),
    "search": ('<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.5 15.5L21 21"/>', 24),
    "setting": (_gear, 24),
    "setup_wizard": ('<path d="M4 20L16 8"/><path d="M14 6l4 4"/><path d="M18 2v3M16.5 3.5h3M21 8v3M19.5 9.5h3'
                     'M8 3v3M6.5 4.5h3"/>', 24),
    "shopping": ('<path d="M3 4h3l2.5 11h10L21 8H7"/><circle cx="10" cy="19" r="1.5"/><circle cx="17" cy="19" r="1.5"/>', 24),
    "shuffle": ('<path d="M3 7h4l10 10h4M3 17h4l10-10h4"/><path d="M18 4l3 3-3 3M18 14l3 3-3 3"/>', 24),
    "software_update": ('<rect x="3" y="4" width="18" height="13" rx="2"/><path d="M8 21h8"/>'
                        '<path d="M12 7v6M9 10l3 3 3-3"/>', 24),
    "star": (_star, 24),
    "tambourine": ('<circle cx="12" cy="12" r="8"/><circle cx="12" cy="4" r="1.5"/><circle cx="20" cy="12" r="1.5"/>'
                   '<circle cx="12" cy="20" r="1.5"/><circle cx="4" cy="12" r="1.5"/>', 24),
    "tape": ('<rect x="2" y="5" width="20" height="14" rx="2"/><circle cx="8" cy="11" r="2.5"/>'
             '<circle cx="16" cy="11" r="2.5"/><path d="M6 19l2-4h8l2 4"/>', 24),
    "third_party": ('<rect x="3" y="3" width="8" height="8" rx="1"/><rect x="13" y="13" width="8" height="8" rx="1"/>'
                    '<path d="M15 3h6v6M9 21H3v-6"/>', 24),
    "ticket": ('<path d="M3 7h18v3a2 2 0 0 0 0 4v3H3v-3a2 2 0 0 0 0-4z"/><path d="M14 7v10" stroke-dasharray="2 2"/>', 24),
    "tube": ('<path d="M9 3h6v12a3 3 0 0 1-6 0z"/><path d="M9 9h6M12 18v3"/>', 24),
    "Tutorial": ('<rect x="3" y="4" width="18" height="13" rx="2"/><path d="M10 8v5l4-2.5z" fill="{c}"/>'
                 '<path d="M8 21h8"/>', 24),
    "upload_1": ('<circle cx="12" cy="12" r="9"/><path d="M12 16.5v-9M8.5 11L12 7.5l3.5 3.5"/>', 24),
    "upload": (_upload, 24),
    "usb1": (_usb, 24),
    "usb2": ('<rect x="7" y="2" width="10" height="8" rx="1"/><path d="M9.5 5h1M13.5 5h1"/>'
             '<path d="M5 10h14v6a4 4 0 0 1-4 4H9a4 4 0 0 1-4-4z"/>', 24),
    "usb": (_usb, 24),
    "video2": (_video + '<path d="M7 10l4 2-4 2z" fill="{c}"/>', 24),
    "video3": ('<rect x="2" y="5" width="20" height="14" rx="2"/><path d="M10 9v6l5-3z" fill="{c}"/>', 24),
    "video": (_video, 24),
    "volume": ('<path d="M4 9h4l5-4v14l-5-4H4z"/><path d="M16 9a4 4 0 0 1 0 6M18.5 6.5a7.5 7.5 0 0 1 0 11"/>', 24),
    "waveform2": ('<path d="M4 10v4M8 7v10M12 4v16M16 8v8M20 11v2"/>', 24),
    "waveform4": ('<path d="M2 12c2-6 4-6 5 0s3 6 5 0 3-6 5 0 3 6 5 0"/>', 24),
    "waveform": (_wave, 24),
    "web_support": ('<circle cx="12" cy="12" r="9"/><path d="M3 12h18"/><ellipse cx="12" cy="12" rx="4" ry="9"/>'
                    '<circle cx="18.5" cy="18.5" r="3" fill="{c}"/>', 24),
    "white3": ('<circle cx="12" cy="12" r="8"/><path d="M12 4a8 8 0 0 1 0 16z" fill="{c}"/>', 24),
    "wifi": ('<path d="M2 9a15 15 0 0 1 20 0M5 12.5a10 10 0 0 1 14 0M8.5 16a5 5 0 0 1 7 0"/>'
             '<circle cx="12" cy="19.5" r="1.2" fill="{c}"/>', 24),
    "wrench": (_wrench, 24),
    "youtube": ('<rect x="2" y="5" width="20" height="14" rx="4"/><path d="M10 9v6l5-3z" fill="{c}"/>', 24),
}

# Filled black drawings on 24 x 24 units (list check marks, boxes and file actions).
FILLED = {
    "baselinecheck24px": '<path d="M9 16.2L4.8 12l-1.4 1.4L9 19 21 7l-1.4-1.4z"/>',
    "baselinecheck_box24px": ('<path d="M19 3H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V5a2 2 0 0 0-2-2z'
                              'M10 17l-5-5 1.4-1.4 3.6 3.6 7.6-7.6L19 8z"/>'),
    "baselinecheck_box_outline_blank24px": ('<path d="M19 5v14H5V5zm0-2H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14'
                                            'a2 2 0 0 0 2-2V5a2 2 0 0 0-2-2z"/>'),
    "baselinedelete24px": '<path d="M6 19a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2V7H6zM19 4h-3.5l-1-1h-5l-1 1H5v2h14z"/>',
    "baselinenote_add24px": ('<path d="M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8zm2 14h-3v3h-2v-3H8'
                             'v-2h3v-3h2v3h3zm-3-7V3.5L18.5 9z"/>'),
    "baselinesave24px": ('<path d="M17 3H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V7zm-5 16a3 3 0 1 1 0-6'
                         ' 3 3 0 0 1 0 6zm3-10H5V5h10z"/>'),
}

LIGHT = "#d7d7d7"
BLACK = "#000000"
GREY = "#8c8f8e"

# Line icons are black unless listed: the program replaces black by the colour of each state.
# The system and help pages' big buttons recolour their grey instead, at their own view boxes.
STYLES = {name: (GREY, (40, 40)) for name in (
    "about", "analytics", "Tutorial", "guide", "question", "software_update", "third_party", "setting",
    "manual", "mic_setup", "setup_wizard", "information", "Driver_Repair_icon02", "control")}
STYLES.update({name: (GREY, (60, 60)) for name in ("youtube", "discord", "web_support", "register_ravix")})
STYLES.update({
    "Driver_repair_icon": (GREY, (51.8, 63.5)),
    "delete": (GREY, (24, 24)),          # the bin of the icon import window
    "crop": ("#151f1f", (24, 24)),       # the crop button recolours this dark grey
    "Headphones_Icon": (BLACK, (612, 612)),
})


def icon_svg(name, colour=None, size=None):
    """The whole SVG document of a line icon (or filled drawing) named `name`."""
    if name in FILLED:
        vw, vh = 24, 24
        body = '<g fill="#000000">%s</g>' % FILLED[name]
    else:
        frag, w = ICONS[name]
        style_colour, (vw, vh) = STYLES.get(name, (BLACK, (w, 24)))
        colour = colour or style_colour
        s = min(vw / float(w), vh / 24.0)
        body = ('<g fill="none" stroke="%s" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">'
                '%s</g>' % (colour, frag.replace("{c}", colour)))
        if (vw, vh) != (w, 24):
            body = '<g transform="translate(%g %g) scale(%g)">%s</g>' % (
                round((vw - w * s) / 2, 3), round((vh - 24 * s) / 2, 3), round(s, 5), body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" width="%g" height="%g">%s</svg>\n'
            % (vw, vh, vw, vh, body))


def glyph_group(name, colour, x, y, size, stroke=1.8):
    """A line icon placed with its 24-unit box at (x, y), `size` units wide, for bigger artwork."""
    frag, w = ICONS[name]
    s = size / 24.0
    return ('<g transform="translate(%.2f %.2f) scale(%.4f)" fill="none" stroke="%s" stroke-width="%.2f" '
            'stroke-linecap="round" stroke-linejoin="round">%s</g>' % (x, y, s, colour, stroke, frag.replace("{c}", colour)))
