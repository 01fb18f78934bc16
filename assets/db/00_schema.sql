-- Dots & Castles game database: the tables. Booleans are INTEGER 0/1; points in time are 64-bit tick
-- counts (100 ns since 0001-01-01, local clock). The game only reads rows and updates columns; every
-- row it needs ships in the files that follow.

CREATE TABLE Flag (
    id          INTEGER PRIMARY KEY,
    flagPattern TEXT    NOT NULL,
    flagColor   TEXT    NOT NULL CHECK (flagColor GLOB '#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]')
);

CREATE TABLE Army (
    id          INTEGER PRIMARY KEY,
    idx         INTEGER NOT NULL UNIQUE CHECK (idx BETWEEN 0 AND 4),
    title       TEXT    NOT NULL,
    image       TEXT    NOT NULL,
    description TEXT    NOT NULL DEFAULT '',
    level       INTEGER NOT NULL,
    enabled     INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    unlocked    INTEGER NOT NULL DEFAULT 0 CHECK (unlocked IN (0, 1)),
    purchased   INTEGER NOT NULL DEFAULT 0 CHECK (purchased IN (0, 1)),
    requiredXP  INTEGER NOT NULL DEFAULT 0,
    price       INTEGER NOT NULL CHECK (price >= 0)
);

CREATE TABLE Character (
    id          INTEGER PRIMARY KEY,
    title       TEXT    NOT NULL,
    symbol      TEXT    NOT NULL,
    description TEXT    NOT NULL DEFAULT '',
    health      INTEGER NOT NULL CHECK (health > 0),
    attack      INTEGER NOT NULL CHECK (attack > 0),
    armyId      INTEGER NOT NULL REFERENCES Army (id),
    rank        INTEGER NOT NULL,
    enabled     INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    UNIQUE (armyId, rank)
);

CREATE TABLE Castle (
    id          INTEGER PRIMARY KEY,
    idx         INTEGER NOT NULL UNIQUE CHECK (idx BETWEEN 0 AND 19),
    title       TEXT    NOT NULL,
    image       TEXT    NOT NULL,
    symbol      TEXT    NOT NULL,
    level       INTEGER NOT NULL CHECK (level = idx % 4),
    health      INTEGER NOT NULL CHECK (health > 0),
    enabled     INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    unlocked    INTEGER NOT NULL DEFAULT 0 CHECK (unlocked IN (0, 1)),
    purchased   INTEGER NOT NULL DEFAULT 0 CHECK (purchased IN (0, 1)),
    price       INTEGER NOT NULL CHECK (price >= 0)
);

CREATE TABLE Arena (
    id          INTEGER PRIMARY KEY,
    idx         INTEGER NOT NULL UNIQUE CHECK (idx >= 0),
    title       TEXT    NOT NULL,
    symbol      TEXT    NOT NULL,
    enabled     INTEGER NOT NULL DEFAULT 1 CHECK (enabled IN (0, 1)),
    unlocked    INTEGER NOT NULL DEFAULT 0 CHECK (unlocked IN (0, 1)),
    requiredXP  INTEGER NOT NULL CHECK (requiredXP > 0)
);

CREATE TABLE Bot (
    id          INTEGER PRIMARY KEY,
    nickname    TEXT    NOT NULL CHECK (length(nickname) > 0),
    flagId      INTEGER NOT NULL REFERENCES Flag (id)
);

CREATE TABLE DBINFO (
    id          INTEGER PRIMARY KEY,
    version     INTEGER NOT NULL,
    comment     TEXT    NOT NULL DEFAULT '',
    status      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE UserProfile (
    id                            INTEGER PRIMARY KEY CHECK (id = 1),
    username                      TEXT    NOT NULL DEFAULT '',
    nickname                      TEXT    NOT NULL DEFAULT '',
    avatarId                      INTEGER NOT NULL DEFAULT 0,
    flagId                        INTEGER NOT NULL REFERENCES Flag (id),
    mobileNumber                  TEXT    NOT NULL DEFAULT '',
    registered                    INTEGER NOT NULL DEFAULT 0,
    dailyRewardClaimedTime        INTEGER NOT NULL DEFAULT 0,
    lastUpdatedTime               REAL    NOT NULL DEFAULT 0,
    coin                          INTEGER NOT NULL DEFAULT 0,
    XP                            INTEGER NOT NULL DEFAULT 0,
    level                         INTEGER NOT NULL DEFAULT 0,
    currentArmyId                 INTEGER NOT NULL REFERENCES Army (id),
    currentArenaId                INTEGER NOT NULL REFERENCES Arena (id),
    currentCastleId               INTEGER NOT NULL REFERENCES Castle (id),
    offlineEnergy                 INTEGER NOT NULL DEFAULT 0,
    offlineRefillEnergyCheckPoint INTEGER NOT NULL DEFAULT 0,
    offlineEnergyNotification     INTEGER NOT NULL DEFAULT 1,
    maxScore                      INTEGER NOT NULL DEFAULT 0,
    totalScore                    INTEGER NOT NULL DEFAULT 0,
    totalPlayedTime               INTEGER NOT NULL DEFAULT 0,
    totalPlayedCount              INTEGER NOT NULL DEFAULT 0,
    totalSessionCount             INTEGER NOT NULL DEFAULT 0,
    totalFilledBoxes              INTEGER NOT NULL DEFAULT 0,
    totalWinedCount               INTEGER NOT NULL DEFAULT 0,
    totalLoosedCount              INTEGER NOT NULL DEFAULT 0,
    totalPaidCoins                INTEGER NOT NULL DEFAULT 0,
    totalGainedXP                 INTEGER NOT NULL DEFAULT 0,
    totalOneSidedFilledBoxes      INTEGER NOT NULL DEFAULT 0,
    totalTwoSidedFilledBoxes      INTEGER NOT NULL DEFAULT 0,
    totalThreeSidedFilledBoxes    INTEGER NOT NULL DEFAULT 0,
    totalFourSidedFilledBoxes     INTEGER NOT NULL DEFAULT 0,
    musicVolume                   INTEGER NOT NULL DEFAULT 1,
    sfxVolume                     INTEGER NOT NULL DEFAULT 1
);

-- Free play: the last set-up (one row) and the results per board size and opponent, apart from the
-- profile's statistics. A save from before free play gets them on its first free-play write.
CREATE TABLE freePlaySettings (
    id            INTEGER PRIMARY KEY CHECK (id = 1),
    width         INTEGER NOT NULL,
    height        INTEGER NOT NULL,
    opponent      INTEGER NOT NULL,
    leftStrength  INTEGER NOT NULL,
    rightStrength INTEGER NOT NULL,
    leftArmy      INTEGER NOT NULL,
    rightArmy     INTEGER NOT NULL,
    leftArena     INTEGER NOT NULL,
    rightArena    INTEGER NOT NULL,
    battle        INTEGER NOT NULL,
    leftName      TEXT NOT NULL DEFAULT '',
    rightName     TEXT NOT NULL DEFAULT ''
);

CREATE TABLE freePlayStats (
    width    INTEGER NOT NULL,
    height   INTEGER NOT NULL,
    opponent INTEGER NOT NULL,
    played   INTEGER NOT NULL DEFAULT 0,
    won      INTEGER NOT NULL DEFAULT 0,
    lost     INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (width, height, opponent)
);
