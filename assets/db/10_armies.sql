-- The five armies in the order they open up: army idx k unlocks at level 2k (level = idx).
-- The first army is unlocked and bought from the start; id = idx + 1.
INSERT INTO Army (id, idx, title, image, description, level, enabled, unlocked, purchased, requiredXP, price) VALUES
    (1, 0, 'FromDB_ArmyTitle_Type1', 'ArmyCard_Vikings', 'The Vikings army', 0, 1, 1, 1, 0, 0),
    (2, 1, 'FromDB_ArmyTitle_Type2', 'ArmyCard_Ninjas', 'The Ninjas army', 1, 1, 0, 0, 0, 600),
    (3, 2, 'FromDB_ArmyTitle_Type3', 'ArmyCard_Knights', 'The Knights army', 2, 1, 0, 0, 0, 1500),
    (4, 3, 'FromDB_ArmyTitle_Type4', 'ArmyCard_Wildlings', 'The Wildlings army', 3, 1, 0, 0, 0, 3000),
    (5, 4, 'FromDB_ArmyTitle_Type5', 'ArmyCard_ParsArmy', 'The ParsArmy army', 4, 1, 0, 0, 0, 6000);
