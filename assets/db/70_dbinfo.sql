-- Version of the shipped content; status 1 marks the row of the current version.
INSERT INTO DBINFO (id, version, comment, status) VALUES
    (1, 1, 'First content of Dots & Castles', 1);
