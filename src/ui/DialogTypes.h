// The kinds of dialog; the numbers are the stored values.
#pragma once

// Names the dialog kinds by which DialogManager finds records and open dialogs; the values have
// gaps, such as 3, 4 and 23, and existing ones must keep their numbers.
enum class DialogTypes {
    settingDialog = 0,
    notEnoughCoins = 1,
    dailyReward = 2,
    loading = 5,
    errorDialog = 6,
    closeDialog = 7,
    ConnectionLoss = 8,
    askUsername = 9,
    WinDialog = 10,
    LooseDialog = 11,
    ConfirmDialog = 12,
    InGamePauseMenu = 13,
    StarterPlayer = 14,
    Profile = 15,
    ChangeFlag = 16,
    ChangeNeme = 17,
    HealthStore = 18,
    CoinStore = 19,
    NoInternet = 20,
    FailedTalkingToServer = 21,
    NotGoodName = 22,
    ConnectionLossWithoutRetry = 24,
    ExitFromApp = 25,
    saveFailed = 40,
};
