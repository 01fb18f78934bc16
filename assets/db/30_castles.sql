-- The twenty castles in upgrade order: groups of four (idx / 4 picks the look, level = idx % 4).
-- price is the cost of upgrading to the castle from the one before it; the first is owned from the start.
-- image and symbol name the castle's sprites in the UI atlas (art/atlas.json), one pair per castle.
INSERT INTO Castle (id, idx, title, image, symbol, level, health, enabled, unlocked, purchased, price) VALUES
    (1, 0, 'FromDB_Castle_Type1', 'castle_00', 'castleSymbol_00', 0, 100, 1, 1, 1, 0),
    (2, 1, 'FromDB_Castle_Type1', 'castle_01', 'castleSymbol_01', 1, 125, 1, 0, 0, 120),
    (3, 2, 'FromDB_Castle_Type1', 'castle_02', 'castleSymbol_02', 2, 150, 1, 0, 0, 140),
    (4, 3, 'FromDB_Castle_Type1', 'castle_03', 'castleSymbol_03', 3, 175, 1, 0, 0, 170),
    (5, 4, 'FromDB_Castle_Type2', 'castle_04', 'castleSymbol_04', 0, 200, 1, 0, 0, 210),
    (6, 5, 'FromDB_Castle_Type2', 'castle_05', 'castleSymbol_05', 1, 225, 1, 0, 0, 250),
    (7, 6, 'FromDB_Castle_Type2', 'castle_06', 'castleSymbol_06', 2, 250, 1, 0, 0, 300),
    (8, 7, 'FromDB_Castle_Type2', 'castle_07', 'castleSymbol_07', 3, 275, 1, 0, 0, 360),
    (9, 8, 'FromDB_Castle_Type3', 'castle_08', 'castleSymbol_08', 0, 300, 1, 0, 0, 430),
    (10, 9, 'FromDB_Castle_Type3', 'castle_09', 'castleSymbol_09', 1, 325, 1, 0, 0, 520),
    (11, 10, 'FromDB_Castle_Type3', 'castle_10', 'castleSymbol_10', 2, 350, 1, 0, 0, 620),
    (12, 11, 'FromDB_Castle_Type3', 'castle_11', 'castleSymbol_11', 3, 375, 1, 0, 0, 740),
    (13, 12, 'FromDB_Castle_Type4', 'castle_12', 'castleSymbol_12', 0, 400, 1, 0, 0, 890),
    (14, 13, 'FromDB_Castle_Type4', 'castle_13', 'castleSymbol_13', 1, 425, 1, 0, 0, 1070),
    (15, 14, 'FromDB_Castle_Type4', 'castle_14', 'castleSymbol_14', 2, 450, 1, 0, 0, 1280),
    (16, 15, 'FromDB_Castle_Type4', 'castle_15', 'castleSymbol_15', 3, 475, 1, 0, 0, 1540),
    (17, 16, 'FromDB_Castle_Type5', 'castle_16', 'castleSymbol_16', 0, 500, 1, 0, 0, 1850),
    (18, 17, 'FromDB_Castle_Type5', 'castle_17', 'castleSymbol_17', 1, 525, 1, 0, 0, 2220),
    (19, 18, 'FromDB_Castle_Type5', 'castle_18', 'castleSymbol_18', 2, 550, 1, 0, 0, 2660),
    (20, 19, 'FromDB_Castle_Type5', 'castle_19', 'castleSymbol_19', 3, 575, 1, 0, 0, 3190);
