-- XP costs of the four skills for a new server. Levelled skills climb to
-- level 10; the on/off skills cost only their level 1.
INSERT INTO skills_settings
  (skillname, lvl1, lvl2, lvl3, lvl4, lvl5, lvl6, lvl7, lvl8, lvl9, lvl10, required_skill)
VALUES
  ('tradecreditsboost', 1000, 2000, 3500, 5000, 7500, 10000, 14000, 19000, 25000, 32000, ''),
  ('autotradewaypoint', 2500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'tradecreditsboost'),
  ('pvekillreward', 1000, 2000, 3500, 5000, 7500, 10000, 14000, 19000, 25000, 32000, ''),
  ('waypointbot', 2500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'pvekillreward');
