/*
 * Holds the program's English interface texts as one constant table of key and text pairs, and
 * hands the whole table out through a single function as a read-only view. Nothing here looks up a
 * key, fills a placeholder or changes a row; that work falls to whoever walks the view. The rows
 * live in an unnamed namespace, so other source files can reach them only through that function.
 * The table has no state that changes, so calls need no particular order among themselves.
 */
#include "resources/language/LanguageKeyTable.h"

namespace {

// Rows are grouped by the window that shows them, not sorted by key, so a lookup cannot rely on
// key order. Keys built from numbers must keep their arithmetic: modifier code 3 gives 300 + 3,
// "Actions.303", "Ctrl"; ring function 2 gives 2 x 100 + 2, "RemoteRing.202", "Zoom Out", and 2 x
// 100 + 1, "RemoteRing.201", "Zoom In". Markers such as "#1", "###" and "%d" are part of the text
// and must survive rewording. The third value, true, appears just on rows whose text is empty;
// other rows leave it at its default.
const LanguageKeyText kRows[] = {
    // Buttons and words shared by the windows.
    { "Common.ok", "OK" },
    { "Common.cancel", "Cancel" },
    { "Common.confirm", "CONFIRM" },
    { "Common.retry", "RETRY" },
    { "Common.complete", "COMPLETE" },
    { "Common.GoBack", "Go Back" },
    { "Common.Import", "Import" },
    { "Common.Remove", "Remove" },
    { "Common.Reset", "RESET" },
    { "Common.Export", "EXPORT" },
    { "Common.clear", "CLEAR" },
    { "Common.Delete", "DELETE" },

    // The keystroke dialog.
    { "KeystrokeDialog.Title", "Define Keystroke" },
    { "KeystrokeDialog.CommonModifiers", "Common Modifiers" },
    { "KeystrokeDialog.ShortcutName", "Shortcut Name" },
    { "KeystrokeDialog.MaxCharacters", "(16 Maximum characters)" },
    { "KeystrokeDialog.BreakCharacters", "Line Break Character-\"$\"" },
    { "KeystrokeDialog.Define", "Keystroke Keys" },
    { "Setting.item1", "Add Special" },

    // The settings menu; the export of settings: its dialog, its page, its notices.
    { "SettingMenu.1", "Delete Selected Application" },
    { "SettingMenu.2", "Export User Settings" },
    { "SettingMenu.4", "Reset All to Default" },
    { "SettingMenu.6", "Diagnostics" },
    { "Setting.item3", "Save as" },
    { "ExportFile.Title", "Export User Settings" },
    { "ExportFile.Tip1", "Select the settings to export" },
    { "ExportFile.Tip2", "All settings for all devices" },
    { "ExportFile.Tip3", "Application-specific settings for the Key Pod remote" },
    { "ExportFile.Tip4", "To export settings, the correlating hardware must be connected." },
    { "ExportFile.Tip5", "Your settings were successfully exported for the application \"#1\"." },
    { "ExportFile.Tip6", "All of your settings were successfully exported." },
    { "ExportFile.Application", "Application:" },
    { "ExportFile.TitleName", "Name Your Export File" },
    { "ExportFile.Create", "Created In:" },
    { "ExportFile.Date", "Date Created:" },
    { "ExportFile.OS", "OS:" },
    { "ExportFile.Language", "Language Source:" },
    { "ExportFile.Version", "Driver Version:" },
    { "ExportFile.Name", "Name" },
    { "ExportFile.Notes", "Notes" },
    { "ExportFile.Success", "Success!" },
    // The language a settings file was written in, by the language file's base name.
    { "ExportFile.English", "English" },
    { "ExportFile.German", "German" },
    // The import of settings: its dialogs and notices.
    { "SettingMenu.3", "Import User Settings" },
    { "Setting.item2", "Please choose config file" },
    { "Common.error", "Import Error,Please connect remote device and select it!" },
    { "Common.ImportSuccess", "Import successful." },
    { "Common.back", "BACK" },
    { "Common.backup", "BACKUP" },
    { "Common.continue", "CONTINUE" },
    { "DriverVersion.Title", "Driver Version Incompatibility" },
    { "DriverVersion.Tips",
      "This file cannot be imported because there is an incompatibility between the driver "
      "version it was created in and the one you\u2019re using now." },
    { "OperatSystem.Title", "Operating System Incompatibility" },
    { "OperatSystem.Tips",
      "This file cannot be imported because it was created using a different operating system." },
    { "MissApp.Title", "Missing Application" },
    { "MissApp.Tips", "This file was created in \"#1\". You don't have this application in the driver." },
    { "MissApp.Tips2",
      "If you continue,you must choose an unrelated application to Import.This action will "
      "overwrite the current Key Pod settings for that application." },
    { "MissApp.Tips3", "We recommended adding and importing to #1." },
    { "ImportFile.Title", "Import User Settings" },
    { "ImportFile.ImportTo", "Import To:" },
    { "ImportFile.BackupImportTitle", "Settings Backup & Import" },
    { "ImportFile.BackupTitle", "Name Your Backup File" },
    { "Import.BKImportTips", "Importing this settings file will overwrite your Key Pod settings for \"#1\"." },
    { "Import.BKImportTipsAll", "Importing this settings file will overwrite all of your settings." },
    { "Import.BKImportTips2", "To safeguard your current settings, they will be automatically backed-up." },
    { "Import.BackupCheck", "Continue without backup" },
    { "Import.Failed", "Import failed." },
    { "SaveRemoteSetting.Title", "Save Your Settings!" },
    { "SaveRemoteSetting.Tips1",
      "Imported settings will overwrite current settings. We recommend exporting a copy of your "
      "current settings as a backup for yourself." },
    { "SaveRemoteSetting.Import", "IMPORT" },
    { "SaveRemoteSetting.backup", "BACKUP" },
    { "Error.201", "Fail to export configue file!" },
    { "Error.202", "Fail to save configue file's note!" },

    // The main window's frame: the left list, the tray menu, a device that cannot be opened.
    { "MainWindow.Home", "Home" },
    { "MainWindow.LargePen", "3-Button Pen" },
    { "MainWindow.ThinPen", "Thin Pen" },
    { "MainWindow.Preferences", "Preferences" },
    // The low-battery tray balloon.
    { "MainWindow.PenTablet", "Pen Tablet" },
    { "MainWindow.LowBattery", "Low Battery" },
    { "Tray.show", "Show" },
    { "Tray.exit", "Exit" },
    { "Common.tips1",
      "Fail to connect device.You need to use root permissions to run the driver or reconnect "
      "your device." },
    // The title of the setup guide's notice of a device that cannot be opened.
    { "Common.warning", "warning" },
    // The user folder cannot be written (start-up); "#1" is the folder.
    { "Common.UserFolderNotKept",
      "The folder #1 cannot be written, so your settings cannot be kept. Stylora runs with its "
      "shipped settings until it ends." },

    // The home cells' menu and the device rename dialog; the application rename dialog.
    { "EditDeviceName.title", "Edit Device Name" },
    { "EditDeviceName.DeviceName", "Device Name:" },
    { "EditDeviceName.DisplayName", "Display Name" },
    { "EditDeviceName.Notes", "Notes" },
    { "EditApp.Title", "Edit Application" },
    { "EditApp.Name", "Application Name:" },
    { "EditApp.Display", "Display Name" },
    { "EditApp.Notes", "Notes" },
    // The add-application dialog.
    { "EnumProDialog.Title", "Add New Application Profile -Step 1" },
    { "EnumProDialog.Title2", "Add New Application Profile -Step 2" },
    { "EnumProDialog.item1", "Run program" },
    { "EnumProDialog.item2", "Choose profile settings" },
    { "EnumProDialog.Next", "Next" },
    { "EnumProDialog.Add", "ADD" },
    { "EnumProDialog.Default", "Stylora Application Default" },
    { "EnumProDialog.Other", "All Other Software" },
    { "EnumProDialog.Copy", "Copy from..." },

    // The pen pages' Customize pop-up and the mouse-mode speed dialog.
    { "PenCustomMenu.PenTilt", "Pen Tilt" },
    { "PenCustomMenu.PenButtons", "Pen Buttons" },
    { "PenCustomMenu.MouseMode", "Mouse Mode" },
    { "PenCustomMenu.ClickTap", "Click & Tap" },
    { "LargePen.MouseMode", "Mouse Mode" },
    { "LargePen.Speed", "Speed" },
    { "LargePen.Slow", "Low" },
    { "LargePen.Fast", "High" },
    // The setup guide's pages (guide/GuidePages.cpp). "Guide.Tab1Tips1" and "Guide.Tab1Tips2"
    // are shown joined, as one text.
    { "Guide.Welcome", "Welcome! Let’s setup your Pen Tablet in just a few easy steps." },
    { "Guide.GuidedSetup", "GUIDED SETUP" },
    { "Guide.ManualSetup", "MANUAL SETUP" },
    { "Guide.Scan", "Scan for devices" },
    { "Guide.Finish", "FINISH" },
    { "Guide.detected", "These devices have been detected on your system." },
    { "Guide.NoDevice", "No devices have been detected on your system." },
    { "Guide.DeviceDetected", "These devices have been detected on your system." },
    { "Guide.Tab1Tips3",
      "<font>If you have other Stylora&#153; devices, please connect them now and select "
      "the Scan for devices button before proceeding.</font>" },
    { "Guide.Tab1Title", "Tablet Buttons" },
    { "Guide.Table1", "Switch Display" },
    { "Guide.Table2", "Adjust Pressure" },
    { "Guide.Table3", "Launch Settings" },
    { "Guide.Tab1Tips1", "Tablet buttons provide shortcuts to three important tablet functions." },
    { "Guide.Tab1Tips2", "These may be customized in the Rigel control panel." },
    { "Guide.Tab2Title", "Pen Tip Pressure Customization " },
    { "Guide.Soft", "Soft" },
    { "Guide.Default", "Default" },
    { "Guide.Firm", "Heavy" },
    { "Guide.Tab1Tips4",
      "Out of the box, the pen tip sensitivity is set to the pressure profile that works "
      "best for the majority of users. You can further adjust the sensitivity to match your"
      " drawing style." },
    { "Guide.Tab3Title", "Tablet to Display Mapping" },
    { "Guide.Tab1Tips6",
      "Please select the tablet to display mapping you would like to have for your Pen "
      "Tablet. This setting can be changed in the Pen Tablet control panel." },
    { "Guide.AllDisplay", "All Displays" },
    { "Guide.Display", "Display" },
    { "Guide.Tab4Title", "StyLora Key Pod Orientation" },
    { "Guide.DialLeft", "Dial Left" },
    { "Guide.DialRight", "Dial Right" },
    { "Guide.DialTop", "Dial Top" },
    { "Guide.DialBottom", "Dial Bottom" },
    { "Guide.Tab1Tips5",
      "<font>If using the device with your left hand, we recommend the dial right "
      "orientation for your StyLora&#153; Key Pod. For right-handed use, we recommend dial "
      "left.</font>" },
    { "Guide.Tab5Title", "Application Custom Settings" },
    { "Guide.Tab1Tips7",
      "<font>Stylora&#153; has developed settings for common applications including those "
      "above. If you have any of these applications, the defaults will be added to the "
      "Settings Panel where they can be further modified.</font>" },
    { "Guide.Tab6Title", "Finish and open settings panel" },
    { "Guide.Tankyou", "THANK YOU!" },
    { "Guide.Tab1Tips8",
      "<font>Please take a few minutes to register your device to get the latest news and "
      "special offers from Stylora&#153;.</font>" },
    { "Guide.Registration", "Take me to product registration after finish." },

    // The pen pages' pressure dialog.
    { "PenPresDialog.TitleLargePen", "3-Button Pen Pressures" },
    { "PenPresDialog.TitleThinPen", "Thin Pen Pressures" },
    { "PenPresDialog.Pentip", "Pen Tip" },
    { "PenPresDialog.Eraser", "Erasure" },
    { "PenPresDialog.More", "More" },
    { "PenPresDialog.Min", "Min" },
    { "PenPresDialog.Max", "Max" },
    { "PenPresDialog.Soft", "Soft" },
    { "PenPresDialog.Pressure", "Pressure" },
    { "PenPresDialog.Heavy", "Heavy" },
    { "PenPresDialog.MediumPressure", "Medium Pressure" },
    { "PenPresDialog.Light", "Light" },
    { "PenPresDialog.Strong", "Strong" },
    { "PenPresDialog.Firm", "Firm" },
    { "PenPresDialog.Low", "Low" },
    { "PenPresDialog.Output", "Output" },
    { "PenPresDialog.High", "High" },
    { "PenPresDialog.tips1", "If you get accidental inputs, adjust minimum pressure to the right." },
    { "PenPresDialog.tips2",
      "If your hand gets tired from pressing too hard adjust maximum presure to the left." },
    { "PenPresDialog.tips3",
      "If the line width or darkness increases too quickly as you increase the pen tip pressure, move "
      "the slider to the right. If the line doesn't adjust quickly enough, move the slider to the left." },
    { "PenPresDialog.Apply", "Apply to all APP" },
    { "PenPresDialog.PenTiltSen", "Pen Tilt Sensitivity" },
    { "PenPresDialog.Normal", "Normal" },
    { "PenPresDialog.Quick", "High" },
    { "PenPresDialog.tips4",
      "Increasing pen tilt sensitivity allows for a greater degree of tilt with less physical tilting "
      "of the pen. Note that only select applications support pen tilt. Learn more about using this "
      "feature." },
    { "PenPresDialog.tips5", "Learn more about using this feature." },

    // The main window's texts (MainWindow::SetLanguageTexts). Texts with a built-in English
    // text: the display orientations, the colour modes, the help notes and their link
    // addresses, the colour modes' descriptions.
    { "Preference.DisplaySwitch1", "Landscape" },
    { "Preference.DisplaySwitch2", "Portrait" },
    { "Preference.DisplaySwitch3", "Landscape flipped" },
    { "Preference.DisplaySwitch4", "Portrait flipped" },
    { "Preference.ColorListView1", "Adobe RGB" },
    { "Preference.ColorListView2", "sRGB" },
    { "Preference.ColorListView3", "REC 709" },
    { "Preference.ColorListView4", "DCI P3" },
    { "Preference.ColorListView5", "REC 2020" },
    { "Preference.ColorListView6", "ACES" },
    { "Preference.ColorListView9", "Pantone" },
    { "Preference.ColorListView7", "Calibration 1" },
    { "Preference.ColorListView8", "Calibration 2" },
    { "Preference.ColorListView11", "User Mode" },
    { "Preference.VegaTips1",
      "Disabling the capacitive buttons on the display prevents accidental activation." },
    { "Preference.VegaTips2",
      "Wake with pen keeps your display only half asleep and uses significant power. This is "
      "because the display still needs to sense the pen. When toggled off this allows your "
      "display to go into a deep sleep and save power. In practical terms, this means waking up "
      "your display by a keyboard, trackpad, or other system input. This setting meets Energy "
      "Smart standards." },
    { "Preference.VegaTips3",
      "This feature helps to make brightness more consistent across the entire display. This may "
      "have an effect on the contrast ratio." },
    { "Preference.DispRgbTips1",
      "This is the most commonly used color space for pen displays. Therefore it is also the "
      "Stylora default." },
    { "Preference.DispRgbTips9",
      "The Stylora Pen Display can store two calibrations at a time (Cal 1 & Cal 2). Subsequent "
      "calibrations will overwrite older calibrations. When a calibration is overwritten any "
      "custom notes you may have input will also be overwritten. This is to avoid old notes being "
      "associated with new calibrations. In the rare event your colorimeter can\u2019t "
      "automatically set a calibration, you can input color settings data manually using the User "
      "Mode." },
    { "Preference.DisBtnTips", "Disabling the buttons on the tablet prevents accidental activation." },
    { "Preference.DisplaySwitchTips2",
      "You can control other displays such as external monitors and laptop screens using your "
      "Stylora Pen Display. By default, the right capacitive button on the pen display is set to "
      "Display Switch. When pressed, this button will cycle through your displays. Here you can "
      "choose which displays to include in your Display Switch Cycle." },
    { "Preference.DisplaySwitchTips1",
      "The Virtual Control works in tandem with the Display Switch button. This is the area "
      "on-screen used to control other displays with the pen. In the multi-display mode you can "
      "drag windows and items from one screen on to another, including on to your pen display. "
      "If you are a pen tablet user, it is like having a virtual tablet mapped to your external "
      "displays." },
    { "Preference.DisplaySwitchTips3",
      "Select whether you are right or left-handed. This setting ensures that dialogs pop up on "
      "the correct side of your cursor." },
    { "Preference.DisplaySwitchTips4", "Here you can purposefully offset your cursor from the pen tip." },
    { "Preference.DisplaySwitchTips5",
      "If your cursor doesn\u2019t appear directly under your pen tip, then it\u2019s time to "
      "recalibrate." },
    { "Preference.DisplaySwitchTips6_2",
      "<font>This feature will allow you to change your pen display\u2019s screen orientation "
      "when drawing with your device physically rotated away from landscape. For now, please "
      "change the orientation/rotation of your display within your OS display settings.</font>" },
    { "Preference.DisplaySwitchTips6_lnk",
      "https://support.example.com/articles/mirrored-display-cursor" },
    { "Preference.DisplaySwitchTips7",
      "<font>Select the display you want your cursor to show up on when mirroring.<br><br>"
      "Depending on your system setup, there can be issues with cursor placement when multiple "
      "external displays are attached and set to mirror/duplicate.<br><br>[Learn more] about "
      "using this feature.</font>" },
    { "Preference.DisplaySwitchTips7_lnk",
      "https://support.example.com/articles/mirrored-display-cursor" },
    { "Preference.RgbLabelContext1",
      "Adobe RGB is a computer-imaging color space that encompasses most of the colors achievable "
      "on CMYK printers. Creatives often choose this color space for image and graphic content "
      "that will be sent to a high-end printer." },
    { "Preference.RgbLabelContext2",
      "sRGB is the computer-imaging color space used on the internet and by most consumer displays "
      "and digital devices. Creatives often choose this color space for image and graphic content "
      "destined for the web." },
    { "Preference.RgbLabelContext3",
      "REC 709 is a video color space that is most commonly used for media destined for broadcast "
      "or the web. This is because it is both the standard for HDTV, and has a color gamut "
      "identical to sRGB." },
    { "Preference.RgbLabelContext4",
      "DCI P3 is a wide gamut video color space mostly used for professional video destined for "
      "theatrical projection." },
    { "Preference.RgbLabelContext5",
      "REC 2020 is also a broadcast video color space, however it is an updated standard for "
      "content destined to be displayed on ultra-high definition 4K and 8K displays." },
    { "Preference.RgbLabelContext6",
      "ACES is an ultra-wide color space meant to standardize workflows encompassing different "
      "input sources such as cameras and VFX. A hallmark of this color space is the color vibrancy "
      "and highlight retention of detail it provides creating a photorealistic look." },
    { "Preference.RgbLabelContext7",
      "A proprietary color space used across creative industries to manage color from design to "
      "production. The Stylora Pen Display accurately simulates the full range of Pantone "
      "Colors." },
    { "Preference.RgbLabelContext7RZ",
      "A proprietary color space used across creative industries to manage color from design to "
      "production. The Stylora Pen Display accurately simulates the full range of Pantone "
      "Colors." },
    { "Preference.RgbLabelContext8",
      "If you calibrate your Stylora Pen Display using a colorimeter device, the calibration "
      "should appear here automatically. Once a new calibration is set, you can add a custom note "
      "below for future reference." },
    { "Preference.RgbLabelContext11",
      "This mode allows for complete user control over all color management settings. In most "
      "cases it is best to use the standard gamma of 2.2." },
    { "PenTablet.PenDisplayBassoTips3",
      "<font>Some settings are currently disabled due to the use of PCoIP software in local "
      "termination mode. For more information on this, [click here].</font>" },
    { "PenTablet.PenDisplayBassoTips3_lnk",
      "https://support.example.com/articles/pcoip-disabled-settings" },

    // The device page of a pen tablet or pen display.
    { "RemoteWidget.Battery", "Battery" },
    { "PenTablet.Resetbtn", "RESET TABLET" },
    { "PenTablet.CornerLights", "Corner Lights" },
    { "PenTablet.DeviceButtons", "Device Buttons" },
    { "PenTablet.Off", "OFF" },
    { "PenTablet.Dim", "Dim" },
    { "PenTablet.Medium", "Medium" },
    { "PenTablet.Bright", "Bright" },
    { "PenTablet.LeftButton", "Left Button" },
    { "PenTablet.MinButton", "Middle Button" },
    { "PenTablet.RightButton", "Right Button" },
    { "LargePen.lnk", "Windows Ink" },
    { "PenTablet.PenDisplayBassoTips1",
      "To keep the Pen Display Basso more portable and prevent accidental activation, there are no "
      "device control buttons on the surface of the display. As a result, this page has minimal "
      "functionality.\n\nWe recommend mapping settings such as \u2018Virtual Tablet On/Off\u2019 or "
      "\u2018Launch Settings\u2019 to your Key Pod or pen eraser as needed.\n\n\n" },
    { "PenTablet.PenDisplayBassoTips2",
      "<font>For suggestions and directions on creating Key Pod and pen settings for your Pen Display "
      "Basso, [click here].</font>" },
    { "PenTablet.PenDisplayBassoTips2_lnk",
      "https://support.example.com/articles/pen-display-basso-custom-settings" },

    // The main window's texts that its form holds in English (the form's texts here).
    { "MainWindow.Title2", "My products" },
    { "Common.Updatebtn", "Update Available" },
    { "Common.clearbtn", "CLEAR CHANGES" },
    { "Common.Savebtn", "SAVE CHANGES" },
    { "Update.UpdateFirmware", "Update Firmware" },
    { "LargePen.Label1", "Large Pen Settings" },
    { "LargePen.Pressure", "Pen Pressure" },
    { "LargePen.Advanced", "Advanced Settings" },
    { "LargePen.Soft", "Soft" },
    { "LargePen.Firm", "Firm" },
    { "LargePen.Eraser", "Eraser" },
    { "LargePen.TopButton", "Top Button" },
    { "LargePen.MidButton", "Middle Button" },
    { "LargePen.BottomButton", "Bottom Button" },
    { "LargePen.CustomMenu", "CUSTOMIZE LARGE PEN" },
    { "LargePen.Resetbtn", "RESET PEN" },
    { "ThinPen.Label1", "Thin Pen Settings" },
    { "ThinPen.CustomMenu", "CUSTOMIZE THIN PEN" },
    { "Radial.Resetbtn", "RESET TO DEFAULT" },
    { "Preferences.tips", "Tablet to Screen Area Mapping" },
    { "PenTablet.DisableTabletBtn", "Disable Buttons" },
    { "RemoteCustomizeAction.301", "30mins" },
    { "RemoteCustomizeAction.303", "90mins" },
    { "PenDisplayRestoreBtn", "RESET DISPLAY" },
    { "Preference.Resetbtn", "RESTORE" },
    { "Preference.label1", "Sleep Time For" },
    { "Preference.Never", "Never" },
    { "Preference.VegaTab1", "Quick Actions" },
    { "Preference.VegaTab2", "Color Settings" },
    { "Preference.VegaTab3", "Display Controls" },
    { "Preference.Compensation", "Uniformity Compensation" },
    { "Preference.DisableBtns", "Disable Buttons" },
    { "Preference.Brightness", "Brightness" },
    // Without a text the brightness slider shows no help button.
    { "Preference.BrightnessTips", "", true },
    { "Preference.Contrast", "Contrast" },
    { "Preference.WakeWithPen", "Wake With Pen" },
    { "Preference.VegaApply", "APPLY" },
    { "Preference.VegaApplied", "APPLIED" },
    { "Preference.DisplaySwitchLabel1", "Display Switch Cycle" },
    { "Preference.DisplaySwitchLabel2", "Virtual Control" },
    { "Preference.DisplaySwitchBtn", "Edit Virtual Control" },
    { "Preference.Small", "Small" },
    { "Preference.Medium", "Medium" },
    { "Preference.Large", "Large" },
    { "Preference.SmallLeft", "Small-Left Corner" },
    { "Preference.SmallRight", "Small-Right Corner" },
    { "EditDeviceName.Label1", "Stylora Pen Display" },
    { "Vega.CursorOffset", "Cursor Offset" },
    { "Vega.PlotCursorOffset", "Plot Cursor Offset" },
    { "Vega.PreviewArea", "Preview Area" },
    { "Vega.PenCalibration", "Pen Calibration" },
    { "Vega.Recalibrate", "Recalibrate" },
    { "ScreenCalibrate.Tips1", "Place your pen tip in the middle of the crosshairs" },
    { "ScreenCalibrate.Tips2",
      "Calibration complete. Select COMPLETE to keep it, or RETRY to calibrate again." },
    { "Preference.DisplaySwitchLabel3", "Handedness" },
    { "ModePreference.Title", "Set User Mode Preferences" },
    { "Preference.DisplayControlLabel3", "Edit" },
    { "ModePreference.RgbLabelCustom", "My Saved Calibration Notes:" },
    { "Preference.L", "L" },
    { "Preference.R", "R" },
    { "Preference.DisplaySwitchLabel5", "Control other displays with the pen" },
    { "Preference.DisplaySwitchLabel4", "Choose displays to control" },
    { "Preference.DisplaySwitchLabel8", "Display Orientation" },
    { "Preference.DisplaySwitchLabel9_2", "Disable Device Control Buttons when not in Landscape (0\u00b0)\n" },
    { "Preference.DisplaySwitchLabel10", "Cursor Placement" },

    // The colour modes' notice and date note; the user-mode dialog (ModePreference), whose
    // form holds the texts of its buttons, labels and sliders.
    { "Preference.ColorApplyTips", "The color setting is now \"#1\" ." },
    { "ColorNotes", "Set on #1." },
    { "ModePreference.Tips",
      "If your colorimeter struggles to automatically input a calibration to your pen display, "
      "you can manually input one here. For easy input alongside colorimeter software windows, "
      "this dialog can be minimized using the icon in the top right corner." },
    { "ModePreference.Note", "My Notes:" },
    { "Preference.Red", "Red" },
    { "Preference.Green", "Green" },
    { "Preference.Blue", "Blue" },
    { "VegaUMP.Color", "Color" },
    { "VegaUMP.Gamma", "Gamma" },
    { "VegaUMP.Temperature", "Color Temperature" },
    { "VegaUMP.Select", "Select..." },

    // Message boxes (ApplyToAllAPP, TitleMessageBox).
    { "Common.APPAreadyAddTip", "This application has already been added to your app bar." },
    { "Common.APPAreadyAddTitle", "App Already Added" },
    { "Common.OverWriteSetting",
      "Are you sure you want to import and overwrite your current settings? This action cannot "
      "be undone." },
    { "Common.OverWriteSetTitle", "Overwrite Settings" },
    { "Common.ResetTips1", "\nAre you sure to reset ###'s settings in this page?" },
    { "Common.ResetTips2",
      "Are you sure to reset all settings in every page for current Application?" },
    { "Common.ResetTips3", "Are you sure to reset all these Tabs's settings?" },
    { "Common.DeleteApp", "Are you sure you want to remove the selected application?" },
    { "Common.ImportConfig",
      "The imported User Settings file will completetly overwrite the current settings for your "
      "devices.\n\n Are you sure you want to overwrite your current User Settings?" },
    { "Common.RemoveDeviceTip",
      "Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?" },
    { "PenPresDialog.OverTips",
      "Are you sure you want to overwrite the current pressure settings for all applications?" },
    { "PenPresDialog.OverWrite", "Overwrite" },

    // The wired-connection notice (WireHPMessage).
    { "WiredConnection.Title", "Action Needed" },
    { "WiredConnection.Tips1", "Don\u2019t show this again" },
    { "WiredConnection.Tips2", "Change to wired connection." },
    { "WiredConnection.Tips3",
      "<font>Remove wireless dongle and switch to wired connection via the USB cable that came "
      "with your device. This is necessary for certain remote working environments.[Learn "
      "more]</font>" },
    { "WiredConnection.Tips3_lnk", "https://support.example.com/articles/wired-connection" },
    { "NewDriverNeeds.Tips3", "Don\u2019t show this again" },

    // The update path: the new-driver notice and the download dialog.
    { "NewDriverNeeds.Title", "New Driver Needed" },
    { "NewDriverNeeds.URL", "", true },
    { "NewDriverNeeds.Tips1", "You\u2019ve connected a Stylora tablet or display." },
    { "NewDriverNeeds.Tips2",
      "Install the full version of our driver to ensure compatibility with all applications." },
    { "Update.Install", "INSTALL" },
    { "DriverDownload.Title", "Driver Download" },
    { "DriverDownload.Tips1", "The new driver will download automatically." },
    { "DriverDownload.Download", "DOWNLOADING \u2026" },
    { "DriverDownload.Timeout", "Time out!" },
    { "Common.Close", "Close" },

    // The diagnostics dialog: its captions (the form's English texts), the test results, the
    // pen's state and the low-lag help note (its built-in text is the dialog's own).
    { "DiagnosisFunction.Title", "Diagnosis Tool" },
    { "DiagnosisFunction.Group1.Name", "Device Info" },
    { "DiagnosisFunction.product", "product\uFF1A" },
    { "DiagnosisFunction.device", "device\uFF1A" },
    { "DiagnosisFunction.KeyBoard", "KeyBoard Selection:" },
    { "DiagnosisFunction.icversion", "IC Version\uFF1A" },
    { "DiagnosisFunction.PairedDevices", "Paired Devices:" },
    { "DiagnosisFunction.currentx", "X Data\uFF1A" },
    { "DiagnosisFunction.currenty", "Y Data\uFF1A" },
    { "DiagnosisFunction.currentz", "Presure\uFF1A" },
    { "DiagnosisFunction.XTilt", "X Tilt\uFF1A" },
    { "DiagnosisFunction.YTilt", "Y Tilt\uFF1A" },
    { "DiagnosisFunction.Pen", "Pen" },
    { "DiagnosisFunction.PenButton", "Pen Button Code\uFF1A" },
    { "DiagnosisFunction.EraserDirection", "Pen Status:" },
    { "DiagnosisFunction.ButtonCode", "Button Code\uFF1A" },
    { "DiagnosisFunction.Wheel", "Dial\uFF1A" },
    { "DiagnosisFunction.systemversion", "System version\uFF1A" },
    { "DiagnosisFunction.deviceversion", "Driver version:" },
    { "DiagnosisFunction.xmlversion", "Configuration version:" },
    { "DiagnosisFunction.wintabletest", "Wintable Test\uFF1A" },
    { "DiagnosisFunction.driverinstalltest", "Driver install Test:" },
    { "DiagnosisFunction.DisplayModeNoLabel", "Display Model No:" },
    { "DiagnosisFunction.DisplayPoweron", "", true },
    { "DiagnosisFunction.DisplayContext", "Display Connection Type:" },
    { "DiagnosisFunction.AutomaticUpdateCheckBox", "Hide Automatic Updates" },
    { "DiagnosisFunction.LogLagMode", "Low Lag Mode" },
    { "DiagnosisFunction.LogLagModeTips", "", true },
    { "DiagnosisFunction.pass", "pass" },
    { "DiagnosisFunction.fail", "fail" },
    { "DiagnosisFunction.Invert", "Invert" },

    // Default device names of the settings store.
    { "Common.PenTablet", "Pen Tablet" },
    { "Common.PenTabletTango", "Pen Tablet Tango" },
    { "Common.PenTabletPico", "Pen Tablet Pico" },
    { "Common.PenTabletVireo", "Pen Tablet Vireo" },
    { "Preference.DisplayNameLabel", "Pen Display Alto" },
    { "Setting.item4", "My Key Pod" },

    // The pen's labels in the on-screen action label.
    { "Pen.LabelPen", "Pen" },
    { "Pen.LabelErase", "Eraser" },

    // Setting the work area with the pen: the help on the on-screen action label.
    { "PreferMapping.TabeltHelpInfo1",
      "Tap the upper-left corner of the work area on your tablet with the pen." },
    { "PreferMapping.TabeltHelpInfo2", "Now tap the lower-right corner of the work area." },
    { "PreferMapping.TabeltHelpInfo3", "The work area is set." },

    // The function menus: the submenus ("Actions." + group) and the entries ("Actions." +
    // function id). The menus show nothing for an entry without a text; "Mouse Clicks" is
    // the one built-in title.
    { "Actions.1", "Mouse Clicks" },
    { "Actions.2", "Keystroke..." },
    { "Actions.3", "Modifiers..." },
    { "Actions.4", "Pen and Display" },
    { "Actions.5", "Navigation" },
    { "Actions.6", "Applications" },
    { "Actions.7", "Eraser" },
    { "Actions.9", "Disabled" },
    { "Actions.10", "Default" },
    { "Actions.101", "Left Click" },
    { "Actions.102", "Right Click" },
    { "Actions.103", "Middle Click" },
    { "Actions.104", "Double Click" },
    { "Actions.105", "Click Lock" },
    { "Actions.401", "Precision Mode" },
    { "Actions.402", "Switch Display" },
    { "Actions.403", "Pressure Hold" },
    { "Actions.404", "Settings" },
    { "Actions.405", "Pen Pressure On/Off" },
    { "Actions.407", "Pen/Mouse Mode" },
    { "Actions.408", "Windows Ink On/Off" },
    { "Actions.409", "Pen Display On/Off" },
    { "Actions.412", "Next Display" },
    { "Actions.501", "Back" },
    { "Actions.502", "Forward" },
    { "Actions.503", "Scroll Up" },
    { "Actions.504", "Scroll Down" },
    { "Actions.505", "Zoom In" },
    { "Actions.506", "Zoom Out" },
    { "Actions.507", "Switch Window" },
    { "Actions.508", "Show Desktop" },
    { "Actions.509", "Start Menu" },
    { "Actions.510", "Next Desktop" },
    { "Actions.511", "Previous Desktop" },
    { "Actions.512", "Snap Window Right" },
    { "Actions.513", "Snap Window Left" },
    { "Actions.514", "Rotate View" },
    { "Actions.515", "Undo" },
    { "Actions.516", "Redo" },
    { "Actions.517", "App Specific" },
    { "Actions.601", "Run Application..." },
    { "Actions.602", "Search" },
    { "Actions.603", "Action Center" },
    { "Actions.604", "Widgets" },
    { "Actions.605", "File Explorer" },
    { "Actions.606", "On-Screen Keyboard" },

    // The modifier and run-application dialogs.
    { "ModifiersDialog.Title", "Define Modifiers" },
    { "ModifiersDialog.KeyboardKey", "Keyboard Keys" },
    { "ModifiersDialog.Mouseclicks", "Mouse Clicks" },
    { "RunAppDialog.Title", "Application" },
    { "RunAppDialog.Runapp", "Application run" },
    { "RunAppDialog.Name", "Name" },
    { "Common.scan", "PREVIEW" },
    { "HotKeySetting.selectexe", "Select EXE" },

    // The names of the codes of a modifier function ("Actions." + 300 + code), joined by "+"
    // in a remote key's display label.
    { "Actions.301", "Shift" },
    { "Actions.302", "Alt" },
    { "Actions.303", "Ctrl" },
    { "Actions.304", "Space" },
    { "Actions.305", "Left Click" },
    { "Actions.306", "Right Click" },
    { "Actions.307", "Middle Click" },
    { "Actions.308", "Pen Scroll" },
    { "Actions.309", "Click Lock" },

    // The display-switch overlay's button on the pen display; the display-switch box of all
    // displays.
    { "PreferMapping.Display1", "All Displays" },
    // The mapping page: its tablet-area and display choices ("Display" is followed by the
    // monitor's number and rectangle).
    { "PreferMapping.Display2", "Display" },
    { "PreferMapping.Display3", "Portion" },
    { "PreferMapping.Screen1", "Full Tablet Area" },
    { "PreferMapping.Screen2", "Define Portion" },
    { "PreferMapping.Screen3", "Screen Ration" },
    // The mapping page's area dialogs: the buttons that pick the screen area on the desktop
    // and tap the work area with the pen.
    { "ScreenSetWidget.btn", "define screen area" },
    { "WorkareaSetWidget.btn", "set work area" },

    // The remote page's menus: the Options menu of a key set, the Customize menu of the remote
    // (with "RemoteCustomizeAction.301", ".303", "Preference.Never" and "PenTablet.Off" to
    // "PenTablet.Bright" above) and the rename dialog.
    { "RemoteOptionMenu.1", "Copy" },
    { "RemoteOptionMenu.2", "Paste configuration" },
    { "RemoteOptionMenu.3", "Disable" },
    { "RemoteOptionMenu.5", "Re-enable" },
    { "RemoteOptionMenu.7", "Reset" },
    { "RemoteOptionMenu.8", "View All Sets" },
    { "RemoteOptionMenu.9", "Replace ALL Sets with Configuration From" },
    { "RemoteOptionMenu.10", "Reset All Sets to Defaults" },
    { "RemoteOptionMenu.11", "Rename" },
    { "RemoteCustomizeMenu.1", "Rotate Remote Orientation" },
    { "RemoteCustomizeMenu.2", "Rename Controller ..." },
    { "RemoteCustomizeMenu.3", "Sleep Timer" },
    { "RemoteCustomizeMenu.4", "Copy Device Setting From..." },
    { "RemoteCustomizeMenu.5", "Screen Brightness" },
    { "RemoteCustomizeAction.302", "60 mins" },
    { "RemoteCustomizeAction.304", "120 mins" },
    { "RenameDia.Title", "Remame Controller" },
    { "RenameDia.Title2", "Remame Controller" },
    { "RenameDia.Name", "Name" },

    // The dialog that copies another Key Pod's settings ("###1" the Key Pod on view, "###2"
    // the one whose settings it takes), and the notice when that one went meanwhile ("###").
    { "CopyDeviceSet.title", "Copy Device Settings" },
    { "CopyDeviceSet.Previous", "Previously Registered Device Profiles" },
    { "CopyDeviceSet.Tips",
      "Are you sure you want to replace \"###1\" with \"###2\" settings?\n\nThis will overwrite previously "
      "saved settings." },
    { "CopyDeviceSet.Gone", "### is no longer connected: no settings were copied." },

    // The pairing dialog of the wireless receiver, its confirmations and its change dialog.
    // "PairDevice.title" and "PairDevice.Slot" make the list page's title ("Pair Device - Slot
    // 1"); without "PairDevice.title" the title stays.
    { "SettingMenu.5", "Pair Device" },
    { "PairDevice.title", "Pair Device" },
    { "PairDevice.Slot", "Slot" },
    { "PairDevice.Receiver", "DONGLE" },
    { "PairDevice.ConnectUsb", "DEVICES TO PAIR" },
    { "PairDevice.Refresh", "Refresh Devices" },
    { "PairDevice.EmptyPair", "Empty the pairing" },
    { "PairDevice.tips1", "Connect device via USB cable" },
    { "PairDevice.tips2", "Plug in dongle" },
    { "PairDevice.tips3", "Plug in dongle" },
    { "PairDevice.tips4", "Select the device to pair." },
    { "PairDevice.tips5",
      "If you don\u2019t see the device you wish to pair, make sure it\u2019s connected via USB cable and "
      "click \u2018refresh devices\u2019." },
    { "PairDevice.tipspage",
      "To use our devices wirelessly, they must be paired to the dongle. \nThe initial pairing requires "
      "both the device (via the included USB cable) and the dongle to be connected to your computer at "
      "the same time. \nA single dongle can support wireless connection for up to two Stylora devices. "
      "\nTo remove or replace a pairing, select the device from a connection slot and follow the "
      "prompts." },
    { "Common.KeyPod", "Key Pod" },
    { "PairDevice.empty", "Empty" },
    { "PairDevice.donglenoconnect", "Dongle not detected" },
    { "PairDevice.ConnectDongle", "Connect Dongle" },
    { "PairDevice.tips6", "Connect the dongle to your computer to manage wireless pairing." },
    { "Common.yes", "YES" },
    { "Common.no", "NO" },
    { "RemoveDevice.title", "Remove Device" },
    { "RemoveDevice.Tips", "Are you sure you want to remove \"#1\" form connection slot *#2" },
    { "PenPresDialog.PairTips", "Do you want to pair \"#1\" to connetion slot \"#2\" ?" },
    { "PenPresDialog.PairTips2", "Do you want to replace \"#2\" with \"#1\" int Slot" },
    { "ChangePair.title", "Change Pairing" },
    { "ChangePair.Tips", "Do you want to replace or remove \"#1\" form connection slot *#2 " },
    { "ChangePair.remove", "REMOVE" },
    { "ChangePair.replace", "REPLACE" },

    // The remote's display: a set without a name of its own ("RemoteWidget.Set" + A to E), a
    // dial mode without a name ("%d" is the mode's number) and the dial's ring functions
    // ("RemoteRing." + function id).
    { "RemoteWidget.SetA", "Set A" },
    { "RemoteWidget.SetB", "Set B" },
    { "RemoteWidget.SetC", "Set C" },
    { "RemoteWidget.SetD", "Set D" },
    { "RemoteWidget.SetE", "Set E" },
    { "ClickSeqSetDial.Mode%d", "Mode %d" },
    { "RemoteRing.1", "Scroll" },
    { "RemoteRing.2", "Zoom" },
    { "RemoteRing.3", "Rotate" },
    { "RemoteRing.4", "Keystroke..." },
    { "RemoteRing.5", "Disable" },
    { "RemoteRing.6", "Reset to Default" },

    // The Key Pod page: the dial's caption, the Customize menu's button and RESET REMOTE.
    { "RemoteWidget.Sequence", "Dial Click Sequence" },
    { "RemoteWidget.Customize", "Customize" },
    { "RemoteWidget.Reset", "RESET REMOTE" },

    // The remote keystroke dialog of a dial mode.
    { "RemoteKeyStroke.Title", "Define Keystroke" },
    { "RemoteKeyStroke.Label1", "Shortcut Name" },
    { "RemoteKeyStroke.Label2", "Define Keystrokes" },

    // The dial click-sequence dialog: its captions, the options button and the function lines
    // of a built-in ring function's two directions ("RemoteRing." + id x 100 + 2 for the first,
    // + 1 for the second); the all-sets view's title after the application's name.
    { "ClickSeqSetDial.Title", "Dial Click Sequence Settings" },
    { "ClickSeqSetDial.Label", "Mode Drag to reorder" },
    { "ClickSeqSetDial.ColLabel", "Dial Color" },
    { "ClickSeqSetDial.Sensitivity", "Dial Sensitivity" },
    { "ClickSeqSetDial.Slow", "Slow" },
    { "ClickSeqSetDial.Fast", "Fast" },
    { "RemoteWidget.Options", "Options" },
    { "RemoteRing.101", "Scroll Down" },
    { "RemoteRing.102", "Scroll Up" },
    { "RemoteRing.201", "Zoom In" },
    { "RemoteRing.202", "Zoom Out" },
    { "RemoteRing.301", "Rotate Right" },
    { "RemoteRing.302", "Rotate Left" },
    { "RemoteWidget.AllSet", "ALL SETS" },

    // A remote key's display label for a built-in function ("Actions_break." + function id):
    // short, the display shows 24 characters.
    { "Actions_break.7", "Eraser" },
    { "Actions_break.101", "Left Click" },
    { "Actions_break.102", "Right Click" },
    { "Actions_break.103", "Middle Click" },
    { "Actions_break.104", "Double Click" },
    { "Actions_break.105", "Click Lock" },
    { "Actions_break.401", "Precision Mode" },
    { "Actions_break.402", "Switch Display" },
    { "Actions_break.403", "Pressure Hold" },
    { "Actions_break.404", "Settings" },
    { "Actions_break.405", "Pen Pressure" },
    { "Actions_break.406", "Radial Menu" },
    { "Actions_break.407", "Pen/Mouse Mode" },
    { "Actions_break.408", "Windows Ink" },
    { "Actions_break.409", "Pen Display On/Off" },
    { "Actions_break.412", "Next Display" },
    { "Actions_break.501", "Back" },
    { "Actions_break.502", "Forward" },
    { "Actions_break.503", "Scroll Up" },
    { "Actions_break.504", "Scroll Down" },
    { "Actions_break.505", "Zoom In" },
    { "Actions_break.506", "Zoom Out" },
    { "Actions_break.507", "Switch Window" },
    { "Actions_break.508", "Show Desktop" },
    { "Actions_break.509", "Start Menu" },
    { "Actions_break.510", "Next Desktop" },
    { "Actions_break.511", "Previous Desktop" },
    { "Actions_break.512", "Snap Right" },
    { "Actions_break.513", "Snap Left" },
    { "Actions_break.514", "Rotate View" },
    { "Actions_break.515", "Undo" },
    { "Actions_break.516", "Redo" },
    { "Actions_break.517", "App Specific" },
    { "Actions_break.601", "Run Application" },
    { "Actions_break.602", "Search" },
    { "Actions_break.603", "Action Center" },
    { "Actions_break.604", "Widgets" },
    { "Actions_break.605", "File Explorer" },
    { "Actions_break.606", "On-Screen Keyboard" },
};

} // namespace

// Gives access to the rows in the order they are written above. The span is a pointer and a count,
// so returning it by value copies no row, and its const element type keeps callers from changing
// the table through it. The rows have static storage duration, so a caller may keep the span, or a
// reference to a row, after the call without owning or freeing anything. No key is checked here:
// an unknown or repeated key has to be dealt with by the code that searches the span.
std::span<const LanguageKeyText> LanguageKeyTable()
{
    // The array converts to the span by itself, and the count comes from the array's type, which
    // the compiler sizes from the number of rows written. Adding or removing a row therefore needs
    // no length or end marker to be updated, and a row with an empty text is counted like the
    // others rather than ending the table. This works only while kRows stays a true array; a plain
    // pointer would carry no count and would not convert.
    return kRows;
}
