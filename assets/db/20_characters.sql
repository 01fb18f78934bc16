-- The soldier kinds: four ranks per army (rank 1 = the box closed with one own side, 4 = all four).
-- health is also the damage dealt in a duel; attack is the damage dealt to the enemy castle.
-- Both rise with the rank and, more gently, with the army's order.
INSERT INTO Character (id, title, symbol, description, health, attack, armyId, rank, enabled) VALUES
    (1, 'Vikings Recruit', 'vikings_rank1', '', 10, 4, 1, 1, 1),
    (2, 'Vikings Warrior', 'vikings_rank2', '', 16, 7, 1, 2, 1),
    (3, 'Vikings Veteran', 'vikings_rank3', '', 22, 10, 1, 3, 1),
    (4, 'Vikings Champion', 'vikings_rank4', '', 28, 13, 1, 4, 1),
    (5, 'Ninjas Recruit', 'ninjas_rank1', '', 12, 5, 2, 1, 1),
    (6, 'Ninjas Warrior', 'ninjas_rank2', '', 18, 8, 2, 2, 1),
    (7, 'Ninjas Veteran', 'ninjas_rank3', '', 24, 11, 2, 3, 1),
    (8, 'Ninjas Champion', 'ninjas_rank4', '', 30, 14, 2, 4, 1),
    (9, 'Knights Recruit', 'knights_rank1', '', 14, 6, 3, 1, 1),
    (10, 'Knights Warrior', 'knights_rank2', '', 20, 9, 3, 2, 1),
    (11, 'Knights Veteran', 'knights_rank3', '', 26, 12, 3, 3, 1),
    (12, 'Knights Champion', 'knights_rank4', '', 32, 15, 3, 4, 1),
    (13, 'Wildlings Recruit', 'wildlings_rank1', '', 16, 7, 4, 1, 1),
    (14, 'Wildlings Warrior', 'wildlings_rank2', '', 22, 10, 4, 2, 1),
    (15, 'Wildlings Veteran', 'wildlings_rank3', '', 28, 13, 4, 3, 1),
    (16, 'Wildlings Champion', 'wildlings_rank4', '', 34, 16, 4, 4, 1),
    (17, 'ParsArmy Recruit', 'persian_rank1', '', 18, 8, 5, 1, 1),
    (18, 'ParsArmy Warrior', 'persian_rank2', '', 24, 11, 5, 2, 1),
    (19, 'ParsArmy Veteran', 'persian_rank3', '', 30, 14, 5, 3, 1),
    (20, 'ParsArmy Champion', 'persian_rank4', '', 36, 17, 5, 4, 1);
