-- The profile of the person holding the device (always id 1), with a new player's values: level 0,
-- no XP, the first army, the first castle, the arena of level 0, full energy (5), music and effects on,
-- the first flag and an empty nickname, so that the first run shows the intro. Starting coins: 100.
INSERT INTO UserProfile (id, username, nickname, avatarId, flagId, mobileNumber, registered,
                         dailyRewardClaimedTime, lastUpdatedTime, coin, XP, level,
                         currentArmyId, currentArenaId, currentCastleId,
                         offlineEnergy, offlineRefillEnergyCheckPoint, offlineEnergyNotification,
                         maxScore, totalScore, totalPlayedTime, totalPlayedCount, totalSessionCount,
                         totalFilledBoxes, totalWinedCount, totalLoosedCount, totalPaidCoins, totalGainedXP,
                         totalOneSidedFilledBoxes, totalTwoSidedFilledBoxes, totalThreeSidedFilledBoxes,
                         totalFourSidedFilledBoxes, musicVolume, sfxVolume)
SELECT 1, '', '', 0, 1, '', 0,
       0, 0, 100, 0, 0,
       (SELECT id FROM Army WHERE idx = 0), (SELECT id FROM Arena WHERE idx = 0), (SELECT id FROM Castle WHERE idx = 0),
       5, 0, 1,
       0, 0, 0, 0, 0,
       0, 0, 0, 0, 0,
       0, 0, 0,
       0, 1, 1;
