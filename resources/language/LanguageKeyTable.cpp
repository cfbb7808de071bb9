#include "resources/language/LanguageKeyTable.h"

namespace {

const LanguageKeyText kRows[] = {
    // Buttons and words shared by the windows.
    { "Common.ok", "OK" },
    { "Common.cancel", "Cancel" },
    { "Common.GoBack", "Go Back" },
    { "Common.Import", "Import" },
    { "Common.Remove", "Remove" },
    { "Common.Reset", "RESET" },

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

    // A remote key's display label for a built-in function ("Actions_break." + function id):
    // short, the display shows 24 characters.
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

std::span<const LanguageKeyText> LanguageKeyTable()
{
    return kRows;
}
