-- The twenty castles in upgrade order: groups of four (idx / 4 picks the look, level = idx % 4).
-- price is the cost of upgrading to the castle from the one before it; the first is owned from the start.
INSERT INTO Castle (id, idx, title, image, symbol, level, health, enabled, unlocked, purchased, price) VALUES
    (1, 0, 'FromDB_Castle_Type1', 'Castle_01_0', 'CastleSymbol_01_0', 0, 100, 1, 1, 1, 0),
    (2, 1, 'FromDB_Castle_Type1', 'Castle_01_1', 'CastleSymbol_01_1', 1, 125, 1, 0, 0, 120),
    (3, 2, 'FromDB_Castle_Type1', 'Castle_01_2', 'CastleSymbol_01_2', 2, 150, 1, 0, 0, 140),
    (4, 3, 'FromDB_Castle_Type1', 'Castle_01_3', 'CastleSymbol_01_3', 3, 175, 1, 0, 0, 170),
    (5, 4, 'FromDB_Castle_Type2', 'Castle_02_0', 'CastleSymbol_02_0', 0, 200, 1, 0, 0, 210),
    (6, 5, 'FromDB_Castle_Type2', 'Castle_02_1', 'CastleSymbol_02_1', 1, 225, 1, 0, 0, 250),
    (7, 6, 'FromDB_Castle_Type2', 'Castle_02_2', 'CastleSymbol_02_2', 2, 250, 1, 0, 0, 300),
    (8, 7, 'FromDB_Castle_Type2', 'Castle_02_3', 'CastleSymbol_02_3', 3, 275, 1, 0, 0, 360),
    (9, 8, 'FromDB_Castle_Type3', 'Castle_03_0', 'CastleSymbol_03_0', 0, 300, 1, 0, 0, 430),
    (10, 9, 'FromDB_Castle_Type3', 'Castle_03_1', 'CastleSymbol_03_1', 1, 325, 1, 0, 0, 520),
    (11, 10, 'FromDB_Castle_Type3', 'Castle_03_2', 'CastleSymbol_03_2', 2, 350, 1, 0, 0, 620),
    (12, 11, 'FromDB_Castle_Type3', 'Castle_03_3', 'CastleSymbol_03_3', 3, 375, 1, 0, 0, 740),
    (13, 12, 'FromDB_Castle_Type4', 'Castle_04_0', 'CastleSymbol_04_0', 0, 400, 1, 0, 0, 890),
    (14, 13, 'FromDB_Castle_Type4', 'Castle_04_1', 'CastleSymbol_04_1', 1, 425, 1, 0, 0, 1070),
    (15, 14, 'FromDB_Castle_Type4', 'Castle_04_2', 'CastleSymbol_04_2', 2, 450, 1, 0, 0, 1280),
    (16, 15, 'FromDB_Castle_Type4', 'Castle_04_3', 'CastleSymbol_04_3', 3, 475, 1, 0, 0, 1540),
    (17, 16, 'FromDB_Castle_Type5', 'Castle_05_0', 'CastleSymbol_05_0', 0, 500, 1, 0, 0, 1850),
    (18, 17, 'FromDB_Castle_Type5', 'Castle_05_1', 'CastleSymbol_05_1', 1, 525, 1, 0, 0, 2220),
    (19, 18, 'FromDB_Castle_Type5', 'Castle_05_2', 'CastleSymbol_05_2', 2, 550, 1, 0, 0, 2660),
    (20, 19, 'FromDB_Castle_Type5', 'Castle_05_3', 'CastleSymbol_05_3', 3, 575, 1, 0, 0, 3190);
