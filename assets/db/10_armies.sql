-- The five armies in the order they open up: army idx k unlocks at level 2k (level = idx).
-- The first army is unlocked and bought from the start; id = idx + 1. image names the card's sprite in
-- the UI atlas (art/atlas.json).
INSERT INTO Army (id, idx, title, image, description, level, enabled, unlocked, purchased, requiredXP, price) VALUES
    (1, 0, 'FromDB_ArmyTitle_Type1', 'vikings', 'The Vikings army', 0, 1, 1, 1, 0, 0),
    (2, 1, 'FromDB_ArmyTitle_Type2', 'ninjas', 'The Ninjas army', 1, 1, 0, 0, 0, 600),
    (3, 2, 'FromDB_ArmyTitle_Type3', 'knights', 'The Knights army', 2, 1, 0, 0, 0, 1500),
    (4, 3, 'FromDB_ArmyTitle_Type4', 'vildings', 'The Wildlings army', 3, 1, 0, 0, 0, 3000),
    (5, 4, 'FromDB_ArmyTitle_Type5', 'persian', 'The ParsArmy army', 4, 1, 0, 0, 0, 6000);
